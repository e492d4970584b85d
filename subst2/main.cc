// Command line of subst2: TEMPLATE SOURCEDIR [NAME [OPTION...]].

#include <iostream>
#include <string>
#include <vector>

#include "subst2/driver.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return subst2::run_subst2(args, std::cout, std::cerr);
}
