# Regenerates the sample site's output pages (index.html, ring.html,
# generic.html, licence.html) from their template pages with the built subst:
#   cmake -DSUBST=build/release/bin/subst -P examples/site/regenerate.cmake
# SITE_DIR (default: this folder) and KEYWORDS (default: its ../keywords) let
# a test regenerate a copy elsewhere.
cmake_minimum_required(VERSION 3.21)

if(NOT DEFINED SUBST)
  message(FATAL_ERROR "regenerate.cmake needs -DSUBST=path/to/subst")
endif()
if(NOT DEFINED SITE_DIR)
  set(SITE_DIR ${CMAKE_CURRENT_LIST_DIR})
endif()
if(NOT DEFINED KEYWORDS)
  set(KEYWORDS ${SITE_DIR}/../keywords)
endif()

function(run_subst)
  execute_process(COMMAND ${SUBST} ${ARGN} WORKING_DIRECTORY ${SITE_DIR}
                  OUTPUT_VARIABLE marks ERROR_VARIABLE errors RESULT_VARIABLE status)
  message(STATUS "subst ${ARGV0}: ${marks}${errors}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "subst ${ARGV0} failed with status ${status}")
  endif()
endfunction()

# The whole class, numbered, keywords in blue.
run_subst(index.htm src Greeter.java -l -m${KEYWORDS}/java.txt -n0000ff
          "-fCourier New, monospace")
# The body of ring_push only (between its //////// lines), four spaces less
# indented, keywords in blue, `next` in purple in two contexts, on a light
# background.
run_subst(ring.htm src ring.c -r -sp4 -ns -l -m${KEYWORDS}/c.txt -n0000ff
          -gcontexts.txt -hc000c0 "-fCourier New, monospace" -s14px -p248,248,240)
# C++ templates and casts, numbered, keywords in blue.
run_subst(generic.htm src stack.hpp -l -m${KEYWORDS}/cpp.txt -n0000ff "-fCourier New, monospace")
# A C file under a licence comment that holds web addresses, numbered,
# keywords in blue.
run_subst(licence.htm src hello.c -l -m${KEYWORDS}/c.txt -n0000ff "-fCourier New, monospace")
