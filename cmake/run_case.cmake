# Runs one end-to-end case: copies CASE_DIR/in into WORK_DIR, runs PROGRAM
# there with the arguments of CASE_DIR/args (one a line), and compares byte for
# byte: the exit status with CASE_DIR/status (0 when absent), standard output
# and standard error with CASE_DIR/stdout and CASE_DIR/stderr (empty when
# absent), every file under CASE_DIR/expected with the file of the same path,
# every other input file with its original, and the set of files left with
# the inputs and the expected files together (so scratch files must be gone).
# In CASE_DIR/stdout and CASE_DIR/stderr the text @PROJECT_VERSION@ stands for
# the VERSION given to this script, so a version bump changes no case.
# An argument can hold no ';', cannot end in a backslash and cannot be one of
# execute_process's keywords (CMake reads the args file as a list).

foreach(var PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(input_files "")
if(IS_DIRECTORY ${CASE_DIR}/in)
  file(COPY ${CASE_DIR}/in/ DESTINATION ${WORK_DIR})
  file(GLOB_RECURSE input_files RELATIVE ${CASE_DIR}/in ${CASE_DIR}/in/*)
endif()
set(expected_files "")
if(IS_DIRECTORY ${CASE_DIR}/expected)
  file(GLOB_RECURSE expected_files RELATIVE ${CASE_DIR}/expected ${CASE_DIR}/expected/*)
endif()

set(args "")
if(EXISTS ${CASE_DIR}/args)
  file(STRINGS ${CASE_DIR}/args args)
endif()

if(CMAKE_HOST_WIN32)
  set(null_device NUL)
else()
  set(null_device /dev/null)
endif()
set(out_file ${WORK_DIR}.stdout)
set(err_file ${WORK_DIR}.stderr)
execute_process(COMMAND ${PROGRAM} ${args}
                WORKING_DIRECTORY ${WORK_DIR}
                INPUT_FILE ${null_device}
                OUTPUT_FILE ${out_file}
                ERROR_FILE ${err_file}
                RESULT_VARIABLE status)

set(failures "")
macro(fail what)
  string(APPEND failures "  ${what}\n")
endmacro()

function(same_bytes expected actual result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${expected} ${actual}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(want_status 0)
if(EXISTS ${CASE_DIR}/status)
  file(STRINGS ${CASE_DIR}/status want_status LIMIT_COUNT 1)
endif()
if(NOT "${status}" STREQUAL "${want_status}")
  fail("exit status ${status}, expected ${want_status}")
endif()

foreach(stream stdout stderr)
  set(actual ${WORK_DIR}.${stream})
  if(EXISTS ${CASE_DIR}/${stream})
    set(want ${CASE_DIR}/${stream})
    file(READ ${want} text)
    string(FIND "${text}" "@PROJECT_VERSION@" at)
    if(NOT at EQUAL -1)
      string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
      set(want ${WORK_DIR}.want.${stream})
      file(WRITE ${want} "${text}")
    endif()
    same_bytes(${want} ${actual} same)
  else()
    file(SIZE ${actual} size)
    if(size EQUAL 0)
      set(same TRUE)
    else()
      set(same FALSE)
    endif()
  endif()
  if(NOT same)
    file(READ ${actual} text)
    fail("${stream} differs; it was:\n${text}")
  endif()
endforeach()

foreach(f IN LISTS expected_files)
  if(NOT EXISTS ${WORK_DIR}/${f})
    fail("missing output file ${f}")
  else()
    same_bytes(${CASE_DIR}/expected/${f} ${WORK_DIR}/${f} same)
    if(NOT same)
      fail("file ${f} differs from expected/${f}: see ${WORK_DIR}/${f}")
    endif()
  endif()
endforeach()

foreach(f IN LISTS input_files)
  list(FIND expected_files ${f} i)
  if(i EQUAL -1)
    if(NOT EXISTS ${WORK_DIR}/${f})
      fail("input file ${f} is gone")
    else()
      same_bytes(${CASE_DIR}/in/${f} ${WORK_DIR}/${f} same)
      if(NOT same)
        fail("input file ${f} was changed")
      endif()
    endif()
  endif()
endforeach()

file(GLOB_RECURSE left RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
foreach(f IN LISTS left)
  list(FIND input_files ${f} i)
  list(FIND expected_files ${f} j)
  if(i EQUAL -1 AND j EQUAL -1)
    fail("unexpected file left behind: ${f}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "case ${CASE_DIR}:\n${failures}")
endif()
