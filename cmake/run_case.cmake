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
# A case that names page.htm in its arguments and has no in/page.htm gets
# tests/default-page.htm copied in as page.htm, an input file like any other:
# most cases need only a bare marker pair and should not each carry a copy. A
# case that wants page.htm missing names its page otherwise. CASE_DIR/why (one
# or two lines: what the case pins and why) heads the message of a failing
# case; a differing stream or file is shown at its first differing byte.
# The exit status is left in WORK_DIR.status beside WORK_DIR.stdout and
# WORK_DIR.stderr, for tests/scripts/regenerate_case.py.
#
# Optional: EMULATOR, a command that runs PROGRAM (wine for the Windows
# build); TARGET_SYSTEM, the system PROGRAM was built for. For Windows the
# console streams are compared as a Windows text-mode stream writes them
# (each LF of the expected text as CR LF; standard output as it stands when an
# argument is --output=-, which writes the page there in binary mode),
# CASE_DIR/stdout.windows or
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
    if(arg STREQUAL "page.htm")
      set(names_page_htm TRUE)
    endif()
    if(arg STREQUAL "--output=-")
      set(binary_stdout TRUE)
    endif()
    math(EXPR rest "${eol} + 1")
    string(LENGTH "${args_text}" length)
    if(rest GREATER_EQUAL length)
      set(args_text "")
    else()
      string(SUBSTRING "${args_text}" ${rest} -1 args_text)
    endif()
  endwhile()
endif()

set(default_page "")
if(names_page_htm AND NOT EXISTS ${CASE_DIR}/in/page.htm)
  get_filename_component(default_page ${CMAKE_CURRENT_LIST_DIR}/../tests/default-page.htm ABSOLUTE)
  file(COPY_FILE ${default_page} ${WORK_DIR}/page.htm)
  list(APPEND input_files page.htm)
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
file(WRITE ${WORK_DIR}.status "${status}\n")

set(failures "")
# A function, not a macro: a macro would read the backslashes of an escaped
# byte a second time.
function(fail what)
  set(failures "${failures}  ${what}\n" PARENT_SCOPE)
endfunction()

# Hex digits keep every byte; pairs are split apart so that a match cannot
# straddle two bytes.
function(read_hex_bytes path result)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(${result} "${hex}" PARENT_SCOPE)
endfunction()

# Bytes as read_hex_bytes gives them, as text in which every byte is visible:
# CR, LF and tab as \r \n \t, other bytes outside printable ASCII as \xHH.
function(escape_bytes hex result)
  set(text "")
  string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
  foreach(byte IN LISTS bytes)
    math(EXPR code "0x${byte}")
    if(byte STREQUAL "0a")
      string(APPEND text "\\n")
    elseif(byte STREQUAL "0d")
      string(APPEND text "\\r")
    elseif(byte STREQUAL "09")
      string(APPEND text "\\t")
    elseif(byte STREQUAL "5c" OR byte STREQUAL "22")
      string(ASCII ${code} char)
      string(APPEND text "\\${char}")
    elseif(code GREATER_EQUAL 32 AND code LESS 127)
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    else()
      string(APPEND text "\\x${byte}")
    endif()
  endforeach()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# Where two byte strings (as read_hex_bytes gives them) first differ, with
# up to 40 bytes of each around that point and a caret under it.
function(describe_difference want got result)
  string(LENGTH "${want}" want_size)
  string(LENGTH "${got}" got_size)
  math(EXPR want_size "${want_size} / 3")
  math(EXPR got_size "${got_size} / 3")
  # Binary search for the length of the common prefix, in bytes.
  set(low 0)
  set(high ${want_size})
  if(got_size LESS want_size)
    set(high ${got_size})
  endif()
  while(low LESS high)
    math(EXPR middle "(${low} + ${high} + 1) / 2")
    math(EXPR chars "${middle} * 3")
    string(SUBSTRING "${want}" 0 ${chars} want_prefix)
    string(SUBSTRING "${got}" 0 ${chars} got_prefix)
    if(want_prefix STREQUAL got_prefix)
      set(low ${middle})
    else()
      math(EXPR high "${middle} - 1")
    endif()
  endwhile()
  set(from 0)
  if(low GREATER 20)
    math(EXPR from "${low} - 20")
  endif()
  math(EXPR before_chars "(${low} - ${from}) * 3")
  math(EXPR from_chars "${from} * 3")
  string(SUBSTRING "${want}" ${from_chars} ${before_chars} before)
  escape_bytes("${before}" before)
  string(LENGTH "${before}" caret_column)
  string(REPEAT " " ${caret_column} caret)
  foreach(side want got)
    string(SUBSTRING "${${side}}" ${from_chars} 120 bytes)
    escape_bytes("${bytes}" ${side}_text)
  endforeach()
  set(${result} "at byte ${low} (expected ${want_size} bytes, got ${got_size}):
      expected: \"${want_text}\"
      actual:   \"${got_text}\"
                 ${caret}^" PARENT_SCOPE)
endfunction()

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
  if(TARGET_SYSTEM STREQUAL "Windows" AND NOT (stream STREQUAL "stdout" AND binary_stdout))
    string(REPLACE "0a " "0d 0a " want "${want}")
  endif()
  read_hex_bytes(${actual} got)
  if(NOT got STREQUAL want)
    describe_difference("${want}" "${got}" where)
    fail("${stream} differs ${where}\n    see ${actual}")
  endif()
endforeach()

foreach(f IN LISTS expected_files)
  if(NOT EXISTS ${WORK_DIR}/${f})
    fail("missing output file ${f}")
  else()
    same_bytes(${CASE_DIR}/expected/${f} ${WORK_DIR}/${f} same)
    if(NOT same)
      read_hex_bytes(${CASE_DIR}/expected/${f} want)
      read_hex_bytes(${WORK_DIR}/${f} got)
      describe_difference("${want}" "${got}" where)
      fail("file ${f} differs from expected/${f} ${where}\n    see ${WORK_DIR}/${f}")
    endif()
  endif()
endforeach()

foreach(f IN LISTS input_files)
  list(FIND expected_files ${f} i)
  if(i EQUAL -1)
    if(NOT EXISTS ${WORK_DIR}/${f})
      fail("input file ${f} is gone")
    else()
      set(original ${CASE_DIR}/in/${f})
      if(f STREQUAL "page.htm" AND default_page)
        set(original ${default_page})
      endif()
      same_bytes(${original} ${WORK_DIR}/${f} same)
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
  if(EXISTS ${CASE_DIR}/why)
    file(READ ${CASE_DIR}/why why)
    string(STRIP "${why}" why)
    string(REPLACE "\n" "\n       " why "${why}")
    string(PREPEND failures "  why: ${why}\n")
  endif()
  message(FATAL_ERROR "case ${CASE_DIR}:\n${failures}")
endif()
