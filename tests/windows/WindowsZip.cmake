# cmake -DBUILD=... -DRUN="wine-run.sh;PREFIX" -DOUT=... -P WindowsZip.cmake
# The folder the Windows .zip unpacks to: the programs, README.txt and the
# sample quest it names, which the tool there checks without an error.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${OUT}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD} failed")
endif()
foreach(name IN ITEMS osricvantle.exe osricvantle-quest.exe README.txt пример.xml)
    if(NOT EXISTS "${OUT}/${name}")
        message(FATAL_ERROR "the zip lacks ${name}")
    endif()
endforeach()

file(READ "${OUT}/README.txt" readme)
# What players see and click, in both languages, and the sample by its name.
foreach(text IN ITEMS "пример.xml" "«Система Windows защитила" "«Подробнее»"
                      "«Выполнить в любом случае»" "антивирусом" "protected your PC\""
                      "\"More info\"" "\"Run anyway\"" "antivirus")
    string(FIND "${readme}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.txt does not say: ${text}")
    endif()
endforeach()

execute_process(COMMAND ${RUN} "${OUT}/osricvantle-quest.exe" check пример.xml
                WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "checked 1 file: 0 errors, 0 warnings, 0 notes")
    message(FATAL_ERROR "check пример.xml in the zip's folder: exit ${result}\n${out}${err}")
endif()
