# Regenerates a copy of the sample site in WORK_DIR with SUBST and checks that
# every output page comes out byte for byte as committed in examples/site, and
# that no other file is left beside the sources.
#
# An output page with a template page (x.html beside x.htm) is taken out of
# the copy first and must be made again. A page without one is its own
# template, rewritten in place: the copy keeps it with every listing taken out
# (each marker followed at once by its closing marker), so the run must put
# them back as committed. A second run must then leave every page as it is.
cmake_minimum_required(VERSION 3.21)

foreach(var SUBST SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_site.cmake needs -D${var}=...")
  endif()
endforeach()

# The page at `path` with the block between each substitution marker and its
# closing marker emptied, the closing marker's indentation kept.
function(empty_listings path)
  file(READ ${path} rest)
  set(page "")
  set(emptied 0)
  while(TRUE)
    string(FIND "${rest}" "<!-- substitution " marker)
    if(marker EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" ${marker} -1 from_marker)
    string(FIND "${from_marker}" "\n" line_end)
    string(FIND "${from_marker}" "<!-- fin substitution " closing)
    if(line_end EQUAL -1 OR closing LESS line_end)
      message(FATAL_ERROR "${path}: a marker without its closing marker on a later line")
    endif()
    # Back from the closing marker to the start of its line.
    string(SUBSTRING "${from_marker}" 0 ${closing} block)
    string(FIND "${block}" "\n" closing_line REVERSE)
    math(EXPR kept "${marker} + ${line_end} + 1")
    string(SUBSTRING "${rest}" 0 ${kept} head)
    string(SUBSTRING "${from_marker}" ${closing_line} -1 rest)
    string(SUBSTRING "${rest}" 1 -1 rest)
    string(APPEND page "${head}")
    math(EXPR emptied "${emptied} + 1")
  endwhile()
  if(emptied EQUAL 0)
    message(FATAL_ERROR "${path}: no substitution marker")
  endif()
  # file(READ) gives each CR LF as LF; a page made in place keeps its line
  # ends, so those of the committed page go back in.
  file(READ ${path} bytes HEX)
  string(FIND "${bytes}" "0d0a" crlf)
  set(page "${page}${rest}")
  if(NOT crlf EQUAL -1)
    string(ASCII 13 cr)
    string(REPLACE "\n" "${cr}\n" page "${page}")
  endif()
  file(WRITE ${path} "${page}")
endfunction()

function(regenerate)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSUBST=${SUBST} -DSITE_DIR=${WORK_DIR}
                          -DKEYWORDS=${SOURCE_DIR}/share/listing-tools/languages
                          -P ${site}/regenerate.cmake
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "regenerate.cmake failed")
  endif()
endfunction()

# Each page that differs from its committed bytes, added to `failures`.
function(compare_pages run)
  foreach(page IN LISTS pages)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${site}/${page} ${WORK_DIR}/${page}
                    RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
    if(differs)
      string(APPEND failures "  ${page} differs from the committed page after the ${run} run: "
                             "see ${WORK_DIR}/${page}\n")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(site ${SOURCE_DIR}/examples/site)
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${site}/ DESTINATION ${WORK_DIR})
file(GLOB pages RELATIVE ${site} ${site}/*.html)
if(NOT pages)
  message(FATAL_ERROR "no committed output page in ${site}")
endif()
foreach(page IN LISTS pages)
  string(REGEX REPLACE "l$" "" template ${page})
  if(EXISTS ${site}/${template})
    file(REMOVE ${WORK_DIR}/${page})
  else()
    empty_listings(${WORK_DIR}/${page})
  endif()
endforeach()
file(GLOB_RECURSE inputs RELATIVE ${WORK_DIR} ${WORK_DIR}/*)

set(failures "")
regenerate()
compare_pages(first)
if(NOT failures)
  regenerate()
  compare_pages(second)
endif()
file(GLOB_RECURSE left RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(REMOVE_ITEM left ${inputs} ${pages})
if(left)
  string(APPEND failures "  files left behind: ${left}\n")
endif()
if(failures)
  message(FATAL_ERROR "the sample site does not regenerate as committed "
                      "(cmake --build --preset release --target site):\n${failures}")
endif()
