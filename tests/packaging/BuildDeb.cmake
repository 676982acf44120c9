# Builds the .deb with CPack into a fresh folder for the tests that look at
# it. -DCPACK=... -DBUILD_DIR=... -DDEB_DIR=...
file(REMOVE_RECURSE "${DEB_DIR}")
file(MAKE_DIRECTORY "${DEB_DIR}")
execute_process(COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -G DEB -B "${DEB_DIR}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}")
endif()
file(GLOB debs "${DEB_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages, not one: ${debs}")
endif()
