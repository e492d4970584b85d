/*
 * Runs subst as its SubstPre variant, returning run_subst's result as exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "subst/driver.h"

// The range starts at argv + 1, so the program's own name is not among the arguments.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return subst::run_subst(args, subst::SubstVariant::SubstPre, std::cout, std::cerr);
}
