# cmake -DBUILD=... -DCPACK=... -DRUN="wine-run.sh;PREFIX" -DTS=studio_ru.ts -DOUT=... -P WindowsZip.cmake
# The Windows .zip for organisers as CPack makes it: exactly the programs,
# the studio's example, the sample quest and README.txt; README.txt in
# Notepad's form, leading with the studio by its menus' Russian words; the
# quests checked by the tool unpacked beside them.
cmake_minimum_required(VERSION 3.25)
# libarchive names the files through the locale: the builder's UTF-8 one for
# making, listing and unpacking the zip (without it the Cyrillic name cannot
# be read); the tool under Wine runs without one.
set(utf8 "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND ${utf8} "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G ZIP -B "${OUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB zips "${OUT}/*.zip")
list(LENGTH zips count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G ZIP: exit ${result}, ${count} zips\n${out}${err}")
endif()

execute_process(COMMAND ${utf8} "${CMAKE_COMMAND}" -E tar tf "${zips}"
                RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the zip cannot be listed: ${err}")
endif()
get_filename_component(top "${zips}" NAME_WLE)
string(REPLACE "\n" ";" entries "${listing}")
set(files)
foreach(entry IN LISTS entries)
    if(entry AND NOT entry MATCHES "/$")
        list(APPEND files "${entry}")
    endif()
endforeach()
list(SORT files)
set(expected)
foreach(name IN ITEMS README.txt example-quest.xml osricvantle-quest.exe osricvantle-studio.exe osricvantle.exe пример.xml)
    list(APPEND expected "${top}/${name}")
endforeach()
list(SORT expected)
if(NOT files STREQUAL expected)
    string(REPLACE ";" "\n  " files "${files}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "the zip holds\n  ${files}\nnot\n  ${expected}")
endif()

file(MAKE_DIRECTORY "${OUT}/unpacked")
execute_process(COMMAND ${utf8} "${CMAKE_COMMAND}" -E tar xf "${zips}" WORKING_DIRECTORY "${OUT}/unpacked"
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the zip cannot be unpacked: ${err}")
endif()
set(folder "${OUT}/unpacked/${top}")

# UTF-8 with a byte-order mark and CR LF: what Notepad of every version reads.
# Byte by byte: file(READ) as text drops the CRs.
file(READ "${folder}/README.txt" bytes HEX)
string(SUBSTRING "${bytes}" 0 6 head)
if(NOT head STREQUAL "efbbbf")
    message(FATAL_ERROR "README.txt does not start with the UTF-8 byte-order mark: ${head}")
endif()
string(REGEX MATCHALL "0d0a|.." bytes "${bytes}")
list(FILTER bytes INCLUDE REGEX "0a$")
list(LENGTH bytes lines)
list(FILTER bytes EXCLUDE REGEX "^0d0a$")
list(LENGTH bytes bare)
if(lines EQUAL 0 OR NOT bare EQUAL 0)
    message(FATAL_ERROR "README.txt ends ${bare} of its ${lines} lines without CR")
endif()
file(READ "${folder}/README.txt" readme)

# The studio's menu texts as its Russian translation has them, without the
# accelerator's ampersand.
file(READ "${TS}" ts)
function(russian source variable)
    string(REGEX MATCH "<source>${source}</source>[ \t\r\n]*<translation>([^<]*)</translation>" found "${ts}")
    if(NOT found)
        message(FATAL_ERROR "no translation of ${source} in ${TS}")
    endif()
    string(REPLACE "&amp;" "" text "${CMAKE_MATCH_1}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()
russian("&amp;File" file_menu)
russian("&amp;Open…" open_item)
russian("Game for &amp;Windows…" windows_item)

# What players see and click, in both languages, the sample by its name; the
# way to a game through the studio, by the words on its menus.
foreach(text IN ITEMS "пример.xml" "«Система Windows защитила" "«Подробнее»"
                      "«Выполнить в любом случае»" "антивирусом" "protected your PC\""
                      "\"More info\"" "\"Run anyway\"" "antivirus"
                      "example-quest.xml" "«${file_menu}» → «${open_item}»" "«${file_menu}» → «${windows_item}»"
                      "File → Game for Windows…")
    string(FIND "${readme}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.txt does not say: ${text}")
    endif()
endforeach()
# Each language's "how to make a game" starts with the studio; the command
# line comes after it.
foreach(part IN ITEMS "Как сделать игру|osricvantle-quest pack квест.xml" "Making a game|osricvantle-quest pack quest.xml")
    string(REPLACE "|" ";" part "${part}")
    list(GET part 0 heading)
    list(GET part 1 command)
    string(FIND "${readme}" "${heading}\n" section)
    if(section EQUAL -1)
        message(FATAL_ERROR "README.txt has no part \"${heading}\"")
    endif()
    string(SUBSTRING "${readme}" ${section} -1 rest)
    string(REGEX MATCH "^[^\n]*\n-+\n1\\. [^\n]*osricvantle-studio\\.exe" first "${rest}")
    string(FIND "${rest}" "${command}" command_at)
    string(FIND "${rest}" "osricvantle-studio.exe" studio_at)
    if(NOT first OR command_at EQUAL -1 OR command_at LESS studio_at)
        message(FATAL_ERROR "\"${heading}\" does not start with osricvantle-studio.exe, with ${command} after it")
    endif()
endforeach()

foreach(quest IN ITEMS пример.xml example-quest.xml)
    execute_process(COMMAND ${RUN} "${folder}/osricvantle-quest.exe" check ${quest}
                    WORKING_DIRECTORY "${folder}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0 OR NOT out MATCHES "checked 1 file: 0 errors, 0 warnings, 0 notes")
        message(FATAL_ERROR "check ${quest} in the zip's folder: exit ${result}\n${out}${err}")
    endif()
endforeach()
