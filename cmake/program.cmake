# add_program(NAME LIBRARY SOURCE... [LINK lib...] [TESTS test.cc... [TEST_LINK lib...]]):
# a program's library from its SOURCEs (linking the LINK libraries), the
# program from main.cc over it, and, when testing, NAME_test from the TESTS
# (their tests prefixed "NAME.", so `ctest -R NAME` picks them with the
# cases) and the end-to-end cases in tests/NAME.
function(add_program name library)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINK;TESTS;TEST_LINK")
  add_library(${library} STATIC ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${library} PUBLIC ${arg_LINK})
  add_executable(${name} main.cc)
  target_link_libraries(${name} PRIVATE ${library})
  if(BUILD_TESTING AND arg_TESTS)
    add_executable(${name}_test ${arg_TESTS})
    target_link_libraries(${name}_test PRIVATE ${library} ${arg_TEST_LINK} GTest::gtest_main)
    discover_gtests(${name}_test ${name})
    add_end_to_end_cases(${name})
  endif()
endfunction()
