# The Windows resources of a program: the icon group MAINICON, the manifest and
# the version information.

# The application icon in every size the pictures have, packed by icopack;
# 256 px for Explorer's large and extra-large views (the window itself never
# shows it that large, so the embedded window icon stops at 128).
set(OSRIC_WINDOWS_ICON "${PROJECT_BINARY_DIR}/osricvantle.ico")
set(_osric_icon_pngs)
foreach(size IN ITEMS 16 32 48 64 72 96 128 256)
    list(APPEND _osric_icon_pngs "${PROJECT_SOURCE_DIR}/resources/pictures/icon/osricvantle-${size}.png")
endforeach()
add_custom_command(
    OUTPUT "${OSRIC_WINDOWS_ICON}"
    COMMAND ${OSRIC_ICOPACK} "${OSRIC_WINDOWS_ICON}" ${_osric_icon_pngs}
    DEPENDS ${_osric_icon_pngs} ${OSRIC_ICOPACK}
    COMMENT "The icon file of MAINICON"
    VERBATIM)
add_custom_target(windows_icon DEPENDS "${OSRIC_WINDOWS_ICON}")

# osric_add_windows_resources(<target> <description>)
function(osric_add_windows_resources target description)
    get_target_property(OSRIC_RC_NAME ${target} OUTPUT_NAME)
    if(NOT OSRIC_RC_NAME)
        set(OSRIC_RC_NAME ${target})
    endif()
    set(OSRIC_RC_DESCRIPTION "${description}")
    set(OSRIC_RC_VERSION4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    set(OSRIC_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(OSRIC_RC_ICON "${OSRIC_WINDOWS_ICON}")
    set(OSRIC_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in" "${OSRIC_RC_MANIFEST}" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in" "${rc}" @ONLY)
    set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${OSRIC_WINDOWS_ICON};${OSRIC_RC_MANIFEST}")
    target_sources(${target} PRIVATE "${rc}")
    add_dependencies(${target} windows_icon)
endfunction()
