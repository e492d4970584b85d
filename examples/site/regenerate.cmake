# Regenerates the sample site's output pages (index.html, ring.html, syntax-*.html,
# generic.html, licence.html, queue.html, countdown.html, marked.html,
# parts.html) from their template
# pages, and vectors.html, which is its own template, in place, with the
# built subst:
#   cmake -DSUBST=build/release/bin/subst -P examples/site/regenerate.cmake
# An output page without a template page (x.html without x.htm) is rewritten
# in place: regenerating it must leave it as it is.
# SITE_DIR (default: this folder) and KEYWORDS (default: the shipped lists in
# ../../share/listing-tools/languages) let
# a test regenerate a copy elsewhere.
cmake_minimum_required(VERSION 3.21)

if(NOT DEFINED SUBST)
  message(FATAL_ERROR "regenerate.cmake needs -DSUBST=path/to/subst")
endif()
if(NOT DEFINED SITE_DIR)
  set(SITE_DIR ${CMAKE_CURRENT_LIST_DIR})
endif()
if(NOT DEFINED KEYWORDS)
  set(KEYWORDS ${CMAKE_CURRENT_LIST_DIR}/../../share/listing-tools/languages)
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
# A header and its C file, both markers of a page that is its own template,
# filled in one run and written over the page; numbered, keywords in blue.
run_subst(vectors.html src --all --in-place -l -m${KEYWORDS}/c.txt -n0000ff
          "-fCourier New, monospace")
# Two named regions of one file, each line numbered as in the file. The two
# markers need two names for the one file, so the second names it from the
# site's folder; its run rewrites the page the first one wrote.
run_subst(queue.htm src queue.c --region=layout -ns -l --number-from=source
          -m${KEYWORDS}/c.txt -n0000ff "-fCourier New, monospace")
run_subst(queue.html . src/queue.c --in-place --region=take -ns -l --number-from=source
          -m${KEYWORDS}/c.txt -n0000ff "-fCourier New, monospace")
# Python: `#` opens a comment to the line's end; numbered, keywords in blue.
run_subst(countdown.htm src countdown.py -l "--line-comment=#" -m${KEYWORDS}/python.txt
          -n0000ff "-fCourier New, monospace")
# The greeter as one <pre> element a reader can copy from, numbered, the loop's
# lines marked.
run_subst(marked.htm src Greeter.java --format=pre --mark-lines=8-11 -l -m${KEYWORDS}/java.txt
          -n0000ff "-fCourier New, monospace")
# Four parts of one file in one run: regions named after '#', a range of lines
# after ':', each line numbered as in the file.
run_subst(parts.htm src --all --format=pre -ns -l --number-from=source -m${KEYWORDS}/c.txt
          -n0000ff "-fCourier New, monospace")
# One page per language read as that language (--syntax), with the shipped
# keyword list of the language; literals in brown.
foreach(page c:urls.c cpp:traits.hpp csharp:Paths.cs java:Template.java javascript:greet.js
        python:wrap.py
        go:wc.go rust:tokens.rs typescript:cache.ts kotlin:Shapes.kt swift:Stack.swift
        lua:queue.lua toml:Cargo.toml css:box.css cmake:CMakeLists.txt
        shell:backup.sh sql:orders.sql ruby:inventory.rb perl:tally.pl php:greet.php
        makefile:Makefile yaml:site.yml xml:feed.xml)
  string(REPLACE ":" ";" parts ${page})
  list(GET parts 0 language)
  list(GET parts 1 source)
  run_subst(syntax-${language}.htm src/syntax ${source} -l --syntax=${language}
            --string-colour=a0522d "-fCourier New, monospace")
endforeach()
