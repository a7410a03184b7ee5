// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/launch.h"
#include "platform/version.h"

// Hands the command line to the parser and picks one of four exits. A parse error wins over help
// and version, goes to stderr with the usage text and returns 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "threeroads: " << parsed.error << "\n" << app::usage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::usage();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "threeroads " << tr::gameVersion() << "\n";
    return 0;
  }
  return app::run(parsed.options);
}
