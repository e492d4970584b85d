// Command line of subst1: TEMPLATE SOURCEDIR [NAME].

#include <iostream>
#include <string>
#include <vector>

#include "subst1/driver.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return subst1::run_subst1(args, std::cout, std::cerr);
}
