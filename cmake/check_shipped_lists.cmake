# Runs a copy of subst from a folder with no share/listing-tools beside it:
# --syntax without -m must fail with a message that names the list it looked
# for (exit 1, no page written), and with -m it needs no shipped list.
#   cmake -DSUBST=path/to/subst -DWORK_DIR=dir -P check_shipped_lists.cmake
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/alone/bin ${WORK_DIR}/src)
get_filename_component(name ${SUBST} NAME)
file(COPY ${SUBST} DESTINATION ${WORK_DIR}/alone/bin)
set(program ${WORK_DIR}/alone/bin/${name})
file(WRITE ${WORK_DIR}/page.htm "<html>\n<!-- substitution a.c -->\n</html>\n")
file(WRITE ${WORK_DIR}/src/a.c "int main(void) { return 0; }\n")
file(WRITE ${WORK_DIR}/words.txt "int return\n")

execute_process(COMMAND ${program} page.htm src a.c --syntax=c WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "cannot open the keyword list of --syntax=c '[^']*share/listing-tools/keywords/c.txt'"
   OR EXISTS ${WORK_DIR}/page.html)
  message(FATAL_ERROR "without its shipped list: status ${status}, stderr: ${err}")
endif()

execute_process(COMMAND ${program} page.htm src a.c --syntax=c -mwords.txt WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK_DIR}/page.html page)
if(NOT status EQUAL 0 OR NOT page MATCHES "<font color=\"#800000\">return</font>")
  message(FATAL_ERROR "with -m: status ${status}, stderr: ${err}")
endif()
