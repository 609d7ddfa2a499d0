# Run with cmake -P: installs BUILD_DIR into PREFIX (emptied first) and checks that the program,
# the desktop entry and the icon are in place and that the entry is valid.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(program ${PREFIX}/${BINDIR}/memoral)
set(entry ${PREFIX}/${DATADIR}/applications/memoral.desktop)
set(icon ${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/memoral.svg)
foreach(file IN ITEMS ${program} ${entry} ${icon})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}\n${output}")
  endif()
endforeach()
if(IS_DIRECTORY ${program})
  message(FATAL_ERROR "the program is a folder: ${program}")
endif()
file(READ ${program} head LIMIT 4 HEX)
if(NOT head STREQUAL "7f454c46")
  message(FATAL_ERROR "the program is not an executable: ${program}")
endif()
file(SHA256 ${icon} installed)
file(SHA256 ${ICON} source)
if(NOT installed STREQUAL source)
  message(FATAL_ERROR "the installed icon is not resources/icons/memoral.svg")
endif()

# The entry names its program and its icon by the installed names.
file(STRINGS ${entry} lines)
foreach(expected IN ITEMS "Exec=memoral" "Icon=memoral")
  if(NOT expected IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE result OUTPUT_VARIABLE report
  ERROR_VARIABLE report)
if(NOT result EQUAL 0 OR NOT report STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate on ${entry}:\n${report}")
endif()
message(STATUS "installed and valid: ${program}, ${entry}, ${icon}")
