# The Wine prefix of the Windows build's tests. ACTION=make stops a wineserver
# left on PREFIX, makes the prefix afresh and starts a wineserver that lives
# two minutes past its last client, so the cases do not each wait for one.
# ACTION=stop stops it. The caller sets WINEPREFIX=PREFIX and WINEDEBUG.
# Wine's output goes to files: a wineserver left running would hold a pipe
# open, and the test that started it would never end.

cmake_minimum_required(VERSION 3.21)

get_filename_component(wine_dir ${WINE} DIRECTORY)
find_program(WINESERVER NAMES wineserver HINTS ${wine_dir} REQUIRED)

execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(ACTION STREQUAL "stop")
  return()
endif()

file(REMOVE_RECURSE ${PREFIX})
set(log ${PREFIX}.log)
execute_process(COMMAND ${WINE} wineboot --init
                INPUT_FILE /dev/null OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE rc)
execute_process(COMMAND ${WINESERVER} -w)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY ${PREFIX}/drive_c)
  file(READ ${log} text)
  message(FATAL_ERROR "wineboot --init failed (${rc}):\n${text}")
endif()
execute_process(COMMAND ${WINESERVER} -p120
                INPUT_FILE /dev/null OUTPUT_FILE ${log}.server ERROR_FILE ${log}.server
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot start wineserver (${rc})")
endif()
