# Formats every manual page in MAN_DIR/man1 with groff, all warnings on, from
# MAN_DIR so that a ".so man1/x.1" page finds its target; any warning or error
# fails. Prints "groff not found" (the test then counts as skipped) without it.
cmake_minimum_required(VERSION 3.21)

find_program(GROFF groff)
if(NOT GROFF)
  message("groff not found")
  return()
endif()
file(GLOB pages RELATIVE ${MAN_DIR} ${MAN_DIR}/man1/*.1)
if(NOT pages)
  message(FATAL_ERROR "no manual page in ${MAN_DIR}/man1")
endif()
set(failures "")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GROFF} -s -man -Tutf8 -ww -z ${page}
                  WORKING_DIRECTORY ${MAN_DIR}
                  ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    string(APPEND failures "${page} (${status}):\n${warnings}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message("${pages}: no warnings")
