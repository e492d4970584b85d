# The sample site in examples/site: `--target site` regenerates its output
# pages in place with the built subst. The tests check that a fresh copy
# regenerates to the committed bytes, then look at the regenerated pages in
# headless Chromium (skipped when Chromium is not installed), and that subst
# colours every word of the ready-made keyword lists whole.

add_custom_target(site
  COMMAND ${CMAKE_COMMAND} -DSUBST=$<TARGET_FILE:subst> -P ${PROJECT_SOURCE_DIR}/examples/site/regenerate.cmake
  DEPENDS subst VERBATIM)

if(NOT BUILD_TESTING)
  return()
endif()

set(site_work ${CMAKE_BINARY_DIR}/site)
add_test(NAME site.regenerates-committed-pages
         COMMAND ${CMAKE_COMMAND} -DSUBST=$<TARGET_FILE:subst> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DWORK_DIR=${site_work} -P ${PROJECT_SOURCE_DIR}/cmake/check_site.cmake)
set_tests_properties(site.regenerates-committed-pages PROPERTIES FIXTURES_SETUP site)
# The Markdown sample's code blocks hold its sources' text as they stand now,
# checked as the README tells a CI job to check them.
add_test(NAME markdown.example-readme-up-to-date
         COMMAND subst README.md ../site/src --all --in-place --format=markdown --syntax=auto --check
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/examples/markdown)

find_program(PYTHON3 NAMES python3)
if(NOT PYTHON3)
  message(STATUS "python3 not found: the browser tests are not registered")
  return()
endif()
set(examples ${PROJECT_SOURCE_DIR}/examples)
add_test(NAME keywords.every-word-coloured-whole
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/keyword_lists_check.py
                 --subst $<TARGET_FILE:subst> --lists ${LANGUAGES_DIR}
                 --work ${CMAKE_BINARY_DIR}/keyword-lists)
add_test(NAME browser.greeter-listing
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/index.html --marker Greeter.java --numbers from-one
                 --source ${examples}/site/src/Greeter.java
                 --keywords ${LANGUAGES_DIR}/java.txt --keyword-colour 0000ff)
add_test(NAME browser.ring-region-and-contexts
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/ring.html --marker ring.c --numbers from-one
                 --source ${examples}/site/src/ring.c --region 4
                 --keywords ${LANGUAGES_DIR}/c.txt --keyword-colour 0000ff
                 --contexts ${examples}/site/contexts.txt --context-colour c000c0)
add_test(NAME browser.templates-listing
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/generic.html --marker stack.hpp --numbers from-one
                 --source ${examples}/site/src/stack.hpp
                 --keywords ${LANGUAGES_DIR}/cpp.txt --keyword-colour 0000ff)
add_test(NAME browser.licence-header-listing
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/licence.html --marker hello.c --numbers from-one
                 --source ${examples}/site/src/hello.c
                 --keywords ${LANGUAGES_DIR}/c.txt --keyword-colour 0000ff)
add_test(NAME browser.header-and-c-file-in-place
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/vectors.html --marker vec2.h --marker vec2.c
                 --source ${examples}/site/src/vec2.h --source ${examples}/site/src/vec2.c
                 --numbers from-one
                 --keywords ${LANGUAGES_DIR}/c.txt --keyword-colour 0000ff)
add_test(NAME browser.named-regions-numbered-as-in-source
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/queue.html --marker queue.c --marker src/queue.c
                 --source ${examples}/site/src/queue.c
                 --named-region layout --named-region take --numbers source
                 --keywords ${LANGUAGES_DIR}/c.txt --keyword-colour 0000ff)
add_test(NAME browser.python-hash-comments
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                 --page ${site_work}/countdown.html --marker countdown.py
                 --source ${examples}/site/src/countdown.py --numbers from-one
                 --line-comment "#"
                 --keywords ${LANGUAGES_DIR}/python.txt --keyword-colour 0000ff)
# The <pre> form: a reader's selection is the source, each character has the
# default form's colour, marked lines their background, no line wraps.
add_test(NAME browser.pre-form-marked-lines
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/pre_form_check.py
                 --page ${site_work}/marked.html --marker Greeter.java
                 --source ${examples}/site/src/Greeter.java --numbers from-one --marked 8-11
                 --default-page ${site_work}/index.html --default-numbered)
add_test(NAME browser.pre-form-parts-of-one-file
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/pre_form_check.py
                 --page ${site_work}/parts.html --source ${examples}/site/src/queue.c
                 --numbers source
                 --marker "queue.c#layout" --part region:layout --default-marker queue.c
                 --marker queue.c:12-17 --part lines:12-17 --default-marker -
                 --marker "queue.c#take" --part region:take --default-marker src/queue.c
                 --marker "queue.c#sound" --part region:sound --default-marker -
                 --default-page ${site_work}/queue.html --default-numbered)
# One page per language made with --syntax: Pygments' lexer of the language
# (tests only) tells what must be coloured as keyword, comment and literal.
set(syntax_tests "")
if(NOT PYGMENTS_PYTHON)
  set(PYGMENTS_PYTHON ${PYTHON3})
endif()
foreach(page c:urls.c cpp:traits.hpp csharp:Paths.cs java:Template.java javascript:greet.js
        python:wrap.py
        go:wc.go rust:tokens.rs typescript:cache.ts kotlin:Shapes.kt swift:Stack.swift
        lua:queue.lua toml:Cargo.toml css:box.css cmake:CMakeLists.txt)
  string(REPLACE ":" ";" parts ${page})
  list(GET parts 0 language)
  list(GET parts 1 source)
  # These pages show what Pygments 2.14 reads otherwise, so it cannot judge
  # them: interpolations (read as the literal's text until they are lexed),
  # Kotlin's and Swift's nested comments, Swift's raw strings, a quoted key
  # in a TOML table's header, CMake's bracket comments and unquoted arguments.
  if(language MATCHES "^(typescript|kotlin|swift|toml|cmake)$")
    continue()
  endif()
  # The language's lists of every section are coloured as its one list.
  file(GLOB section_lists ${LANGUAGES_DIR}/${language}-*.txt)
  add_test(NAME browser.syntax-${language}
           COMMAND ${PYGMENTS_PYTHON} ${PROJECT_SOURCE_DIR}/tests/scripts/browser_check.py
                   --page ${site_work}/syntax-${language}.html --marker ${source}
                   --source ${examples}/site/src/syntax/${source} --numbers from-one
                   --syntax ${language} --string-colour a0522d
                   --keywords ${LANGUAGES_DIR}/${language}.txt ${section_lists} --keyword-colour 800000)
  list(APPEND syntax_tests browser.syntax-${language})
endforeach()
set_tests_properties(${syntax_tests} browser.greeter-listing browser.ring-region-and-contexts
                     browser.templates-listing browser.licence-header-listing
                     browser.header-and-c-file-in-place browser.named-regions-numbered-as-in-source
                     browser.python-hash-comments browser.pre-form-marked-lines
                     browser.pre-form-parts-of-one-file PROPERTIES
                     FIXTURES_REQUIRED site SKIP_RETURN_CODE 77 TIMEOUT 120)

# Hostile -f, -s, -p and colour values add no element and no attribute to a
# page of subst, subst-pre or subst2, in every form, as Chromium parses it.
add_test(NAME browser.option-values-add-no-markup
         COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/markup_shape_check.py
                 --program subst=$<TARGET_FILE:subst> --program subst-pre=$<TARGET_FILE:subst-pre>
                 --program subst2=$<TARGET_FILE:subst2>)
set_tests_properties(browser.option-values-add-no-markup PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)


# The <pre> form's pages are sound HTML to an HTML checker: no error, no warning.
find_program(TIDY NAMES tidy)
if(NOT TIDY)
  message(STATUS "tidy not found: the HTML checks of the <pre> form are not registered")
  return()
endif()
foreach(page marked parts)
  add_test(NAME html.${page}-page-passes-tidy COMMAND ${TIDY} -errors -quiet ${site_work}/${page}.html)
  set_tests_properties(html.${page}-page-passes-tidy PROPERTIES FIXTURES_REQUIRED site)
endforeach()
