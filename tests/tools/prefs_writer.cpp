// SPDX-License-Identifier: MIT
// Writes preferences in a loop and prints the number of each committed write, for the
// durability test that kills it.
#include <cstdio>
#include <string>

#include "platform/prefs.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto s = tr::openPreferenceStore(argv[1]).store;
  const std::string prefix = std::string("r") + argv[2] + "_";
  for (int i = 0;; ++i) {
    // Only a write the store says it committed is acknowledged.
    if (!s->setInt(prefix + std::to_string(i), i + 1)) return 1;
    if (!s->setInt(prefix + "count", i + 1)) return 1;
    std::printf("%d\n", i);
    std::fflush(stdout);
  }
}
