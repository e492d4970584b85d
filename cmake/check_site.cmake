# Regenerates a copy of the sample site in WORK_DIR with SUBST and checks that
# every output page comes out byte for byte as committed in examples/site, and
# that no other file is left beside the sources.
cmake_minimum_required(VERSION 3.21)

foreach(var SUBST SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_site.cmake needs -D${var}=...")
  endif()
endforeach()

set(site ${SOURCE_DIR}/examples/site)
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${site}/ DESTINATION ${WORK_DIR})
file(GLOB pages RELATIVE ${site} ${site}/*.html)
if(NOT pages)
  message(FATAL_ERROR "no committed output page in ${site}")
endif()
foreach(page IN LISTS pages)
  file(REMOVE ${WORK_DIR}/${page})
endforeach()
file(GLOB_RECURSE inputs RELATIVE ${WORK_DIR} ${WORK_DIR}/*)

execute_process(COMMAND ${CMAKE_COMMAND} -DSUBST=${SUBST} -DSITE_DIR=${WORK_DIR}
                        -DKEYWORDS=${SOURCE_DIR}/examples/keywords
                        -P ${site}/regenerate.cmake
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "regenerate.cmake failed")
endif()

set(failures "")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${site}/${page} ${WORK_DIR}/${page}
                  RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
  if(differs)
    string(APPEND failures "  ${page} differs from the committed page: see ${WORK_DIR}/${page}\n")
  endif()
endforeach()
file(GLOB_RECURSE left RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(REMOVE_ITEM left ${inputs} ${pages})
if(left)
  string(APPEND failures "  files left behind: ${left}\n")
endif()
if(failures)
  message(FATAL_ERROR "the sample site does not regenerate as committed "
                      "(cmake --build --preset release --target site):\n${failures}")
endif()
