# The Windows build's tests: every end-to-end case, and those under
# tests/windows/ that use Windows paths, run the .exe programs under Wine.
# GoogleTest is not built for the target, so there are no unit tests here.
# A fixture makes a fresh Wine prefix in the build folder first and stops its
# wineserver last; the runs keep quiet (WINEDEBUG) and ask for no Mono or
# Gecko download (WINEDLLOVERRIDES).

enable_testing()
set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
set(wine_environment
    WINEPREFIX=${wine_prefix} WINEARCH=win64 WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=" DISPLAY=)

add_test(NAME wine.prefix
         COMMAND ${CMAKE_COMMAND} -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR} -DPREFIX=${wine_prefix}
                 -DACTION=make -P ${PROJECT_SOURCE_DIR}/cmake/wine_prefix.cmake)
add_test(NAME wine.stop
         COMMAND ${CMAKE_COMMAND} -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR} -DPREFIX=${wine_prefix}
                 -DACTION=stop -P ${PROJECT_SOURCE_DIR}/cmake/wine_prefix.cmake)
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

get_property(tests_before DIRECTORY PROPERTY TESTS)
foreach(program subst subst-pre subst2 subst1 valpatch)
  add_end_to_end_cases(${program})
  add_end_to_end_cases(${program} tests/windows/${program})
endforeach()
get_property(tests_after DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM tests_after ${tests_before})
set_tests_properties(${tests_after} PROPERTIES FIXTURES_REQUIRED wine
                                               ENVIRONMENT "${wine_environment}")
