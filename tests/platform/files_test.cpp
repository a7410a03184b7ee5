// SPDX-License-Identifier: MIT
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

// The game's own files in its state folder: a FIFO, a device, a folder or a link in their place
// is refused at once, never waited on or written through.
TEST(StateFiles, OnlyRegularFilesReachedWithoutALinkAreOpened) {
  char tmpl[] = "/tmp/threeroads-state-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  alarm(20);  // a FIFO waited on would hang the test: end it instead
  std::ofstream(dir / "log.jsonl") << "old\n";
  std::ofstream(dir / "elsewhere") << "";
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "elsewhere", dir / "link");
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_directory(dir / "folder");
  struct Case {
    fs::path path;
    const char* says;  // nullptr: opened
  };
  for (const Case& c :
       {Case{dir / "log.jsonl", nullptr}, Case{dir / "new.jsonl", nullptr},
        Case{dir / "fifo", "is not a regular file"}, Case{dir / "link", "is a symbolic link"},
        Case{dir / "zero", "is a symbolic link"}, Case{dir / "folder", "cannot be opened"}}) {
    std::string error;
    const int fd = tr::openRegularForAppend(c.path, &error);
    if (!c.says) {
      EXPECT_GE(fd, 0) << c.path << ": " << error;
      EXPECT_EQ(::write(fd, "x\n", 2), 2);
      ::close(fd);
      continue;
    }
    EXPECT_LT(fd, 0) << c.path;
    EXPECT_EQ(error.rfind(c.path.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_EQ(fs::file_size(dir / "elsewhere"), 0u) << "nothing went through the link";
  EXPECT_EQ(fs::file_size(dir / "log.jsonl"), 6u) << "appended";

  for (const Case& c :
       {Case{dir / "fifo", "is not a regular file"}, Case{dir / "zero", "is a symbolic link"}}) {
    int lines = 0;
    const tr::LineScan scan = tr::scanLines(c.path, 64, [&](std::string_view) { ++lines; });
    EXPECT_TRUE(scan.refused) << c.path;
    EXPECT_NE(scan.error.find(c.says), std::string::npos) << scan.error;
    EXPECT_EQ(lines, 0);
  }
  EXPECT_FALSE(tr::scanLines(dir / "absent", 64, [](std::string_view) {}).refused);
  alarm(0);
  fs::remove_all(dir);
}

TEST(StateFiles, LinesOverTheCapAreSkippedAndCountedNeverHeldWhole) {
  char tmpl[] = "/tmp/threeroads-lines-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  {
    std::ofstream f(dir / "log.jsonl", std::ios::binary);
    // A long line across several reads, then lines either side of the cap, and a last one
    // without its line feed.
    f << "first\n"
      << std::string(300000, '\0') << "\n"
      << std::string(16, 'a') << "\n"
      << std::string(17, 'b') << "\n\nlast";
  }
  std::vector<std::string> lines;
  const tr::LineScan scan =
      tr::scanLines(dir / "log.jsonl", 16, [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_FALSE(scan.refused);
  EXPECT_EQ(scan.overlongLines, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", std::string(16, 'a'), "", "last"}));
  fs::remove_all(dir);
}
