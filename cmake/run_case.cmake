# Runs one end-to-end case: copies CASE_DIR/in into WORK_DIR, runs PROGRAM
# there with the arguments of CASE_DIR/args (one a line, taken as they stand:
# an empty line is an empty argument), and compares byte for byte: the exit
# status with CASE_DIR/status (0 when absent), standard output and standard
# error with CASE_DIR/stdout and CASE_DIR/stderr (empty when absent), every
# file under CASE_DIR/expected with the file of the same path, every other
# input file with its original, and the set of files left with the inputs and
# the expected files together (so scratch files must be gone). In the expected
# streams "@PROJECT_VERSION@" stands for the VERSION given to this script, so a
# version bump changes no case.
#
# Optional: EMULATOR, a command that runs PROGRAM (wine for the Windows
# build); TARGET_SYSTEM, the system PROGRAM was built for. For Windows the
# console streams are compared as a Windows text-mode stream writes them
# (each LF of the expected text as CR LF), CASE_DIR/stdout.windows or
# stderr.windows stand in for stdout or stderr where the system's own error
# wording differs, and "@WORK_DIR@" in the arguments and the expected streams
# stands for WORK_DIR as a Windows absolute path (under Wine, on drive Z:).

cmake_minimum_required(VERSION 3.21)  # its policies leave "@WORK_DIR@" in a string as it is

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

if(TARGET_SYSTEM STREQUAL "Windows")
  string(REPLACE "/" "\\" work_dir_native "${WORK_DIR}")
  if(NOT CMAKE_HOST_WIN32)
    set(work_dir_native "Z:${work_dir_native}")  # Wine maps drive Z: to /
  endif()
else()
  set(work_dir_native "${WORK_DIR}")
endif()

# Each argument goes into the command as a bracket argument, so that a
# backslash at its end, a ';' or an empty line reaches the program as it stands.
set(command "")
foreach(word IN LISTS EMULATOR)
  string(APPEND command " [==[${word}]==]")
endforeach()
string(APPEND command " [==[${PROGRAM}]==]")
if(EXISTS ${CASE_DIR}/args)
  file(READ ${CASE_DIR}/args args_text)
  string(REPLACE "@WORK_DIR@" "${work_dir_native}" args_text "${args_text}")
  while(NOT args_text STREQUAL "")
    string(FIND "${args_text}" "\n" eol)
    if(eol EQUAL -1)
      string(LENGTH "${args_text}" eol)
    endif()
    string(SUBSTRING "${args_text}" 0 ${eol} arg)
    string(APPEND command " [==[${arg}]==]")
    math(EXPR rest "${eol} + 1")
    string(LENGTH "${args_text}" length)
    if(rest GREATER_EQUAL length)
      set(args_text "")
    else()
      string(SUBSTRING "${args_text}" ${rest} -1 args_text)
    endif()
  endwhile()
endif()

if(CMAKE_HOST_WIN32)
  set(null_device NUL)
else()
  set(null_device /dev/null)
endif()
set(out_file ${WORK_DIR}.stdout)
set(err_file ${WORK_DIR}.stderr)
cmake_language(EVAL CODE "
execute_process(COMMAND ${command}
                WORKING_DIRECTORY [==[${WORK_DIR}]==]
                INPUT_FILE [==[${null_device}]==]
                OUTPUT_FILE [==[${out_file}]==]
                ERROR_FILE [==[${err_file}]==]
                RESULT_VARIABLE status)")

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

# Hex digits keep every byte; pairs are split apart so that a match cannot
# straddle two bytes.
function(read_hex_bytes path result)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(${result} "${hex}" PARENT_SCOPE)
endfunction()

foreach(stream stdout stderr)
  set(actual ${WORK_DIR}.${stream})
  set(expected ${CASE_DIR}/${stream})
  if(TARGET_SYSTEM STREQUAL "Windows" AND EXISTS ${expected}.windows)
    set(expected ${expected}.windows)
  endif()
  set(want "")
  if(EXISTS ${expected})
    file(READ ${expected} want_text)
    if(want_text MATCHES "@WORK_DIR@|@PROJECT_VERSION@")
      string(REPLACE "@WORK_DIR@" "${work_dir_native}" want_text "${want_text}")
      string(REPLACE "@PROJECT_VERSION@" "${VERSION}" want_text "${want_text}")
      set(expected ${WORK_DIR}.${stream}.expected)
      file(WRITE ${expected} "${want_text}")
    endif()
    read_hex_bytes(${expected} want)
  endif()
  if(TARGET_SYSTEM STREQUAL "Windows")
    string(REPLACE "0a " "0d 0a " want "${want}")
  endif()
  read_hex_bytes(${actual} got)
  if(NOT got STREQUAL want)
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
