#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

// Data files are read only when they are regular files of a sane size: a device, a folder or a
// FIFO is refused at once (none of them may hang the game or fill its memory).
TEST(DataFiles, OnlyRegularFilesWithinTheCapAreRead) {
  char tmpl[] = "/tmp/threeroads-files-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  std::ofstream(dir / "ok.json") << R"({"a":1})";
  std::ofstream(dir / "big.json") << std::string(5000, ' ');
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    const char* says;  // nullptr: read
  };
  for (const Case& c :
       {Case{dir / "ok.json", nullptr}, Case{"/dev/zero", "is not a regular file"},
        Case{dir, "is not a regular file"}, Case{dir / "fifo", "is not a regular file"},
        Case{dir / "big.json", "is larger than 4 KiB"},
        Case{dir / "absent.json", "cannot be read"}}) {
    std::string error;
    auto text = tr::readDataFile(c.path, 4096, &error);
    if (!c.says) {
      EXPECT_EQ(text, R"({"a":1})");
      continue;
    }
    EXPECT_FALSE(text) << c.path;
    EXPECT_EQ(error.rfind(c.path.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  fs::remove_all(dir);
}
