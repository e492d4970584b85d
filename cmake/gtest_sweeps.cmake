# discover_gtests(TARGET PREFIX): registers each GoogleTest test of TARGET as a
# ctest entry "PREFIX.Suite.Test". A test suite whose name ends in "Sweep"
# runs over a whole corpus or thousands of random inputs: its tests get the
# label "long", which the quick loop (`ctest --preset dev`) leaves out and
# `ctest --preset dev-long` runs alone (`ctest --preset full` runs everything).
function(discover_gtests target prefix)
  gtest_discover_tests(${target} TEST_PREFIX ${prefix}. TEST_FILTER "-*Sweep.*")
  gtest_discover_tests(${target} TEST_PREFIX ${prefix}. TEST_FILTER "*Sweep.*"
                       PROPERTIES LABELS long)
endfunction()
