# Runs a copy of subst from a folder with no share/listing-tools beside it:
# --syntax=NAME must fail with a message that names the folder it looked in
# (exit 1, no page written); a description of the user's own with -m needs
# nothing shipped. Then with a shipped description whose keyword list is
# missing: the message names the list (exit 1).
#   cmake -DSUBST=path/to/subst -DLANGUAGES=share/listing-tools/languages -DWORK_DIR=dir
#         -P check_shipped_lists.cmake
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
if(NOT status EQUAL 1 OR NOT err MATCHES "cannot read the shipped language folder '[^']*share/listing-tools/languages': "
   OR EXISTS ${WORK_DIR}/page.html)
  message(FATAL_ERROR "without its shipped description: status ${status}, stderr: ${err}")
endif()

file(COPY ${LANGUAGES}/c.lang DESTINATION ${WORK_DIR})
execute_process(COMMAND ${program} page.htm src a.c --syntax=c.lang -mwords.txt WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK_DIR}/page.html page)
if(NOT status EQUAL 0 OR NOT page MATCHES "<font color=\"#800000\">return</font>")
  message(FATAL_ERROR "with its own description and -m: status ${status}, stderr: ${err}")
endif()
file(REMOVE ${WORK_DIR}/page.html)

file(COPY ${LANGUAGES}/c.lang DESTINATION ${WORK_DIR}/alone/share/listing-tools/languages)
execute_process(COMMAND ${program} page.htm src a.c --syntax=c WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "cannot open the keyword list of --syntax=c '[^']*share/listing-tools/languages/c.txt'"
   OR EXISTS ${WORK_DIR}/page.html)
  message(FATAL_ERROR "without its shipped list: status ${status}, stderr: ${err}")
endif()
