// Command line of valpatch: PATH FIELD VALUE.

#include <iostream>
#include <string>
#include <vector>

#include "valpatch/valpatch.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return valpatch::run_valpatch(args, std::cout, std::cerr);
}
