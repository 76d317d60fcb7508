/*
 * Checks how the user data folder is chosen from an XDG data-home value and a home value passed in
 * as strings, and that entering the folder creates it with a bin subfolder and makes it the
 * working directory. The entry tests share a fixture that records the working directory when it is
 * built and restores it in its destructor, so a test that changes directory, or fails midway,
 * leaves later tests where they started.
 */
#include "settings/data_folder.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace rizazovoz {
namespace {

TEST(UserDataFolder, FromXdgDataHomeElseFromHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::optional<std::filesystem::path> folder;
  };
  // A null pointer stands for an unset variable; a relative XDG value is treated like an empty
  // one, and an empty or relative home yields no folder at all rather than a path taken from the
  // working directory.
  const Case cases[] = {
      {"/data/u", "/home/u", "/data/u/rizazovoz"},
      {nullptr, "/home/u", "/home/u/.local/share/rizazovoz"},
      {"", "/home/u", "/home/u/.local/share/rizazovoz"},
      {"relative/data", "/home/u", "/home/u/.local/share/rizazovoz"},  // to be ignored
      {"/data/u", nullptr, "/data/u/rizazovoz"},                        // HOME not needed
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},  // never the working directory, nor /.local/share
      {"", "home/u", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                 (c.home ? c.home : "(unset)"));
    EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder);
  }
}

// Restores the working directory that a test changes.
class KeepsWorkingDirectory : public ::testing::Test {
 protected:
  // current_path throws on failure, so a working directory removed during the test would make this
  // destructor throw.
  ~KeepsWorkingDirectory() override { std::filesystem::current_path(start_); }
  const std::filesystem::path start_ = std::filesystem::current_path();
};

using DataFolderEntry = KeepsWorkingDirectory;

TEST_F(DataFolderEntry, CreatesTheFolderWithItsBinAndWorksThere) {
  TempFolder root;
  const std::filesystem::path folder = root / "share/rizazovoz";
  // An empty string means success; on failure the text names the folder, as the last test shows.
  EXPECT_EQ(EnterDataFolder(folder), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "bin"));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder));

  // The next start finds it as it was left.
  writeBytes(folder / "bin/kelvodash.ini", "[Main]\n");
  // Moving away first shows that the second call changes into the folder itself and keeps the file
  // already in it.
  std::filesystem::current_path(root.path());
  EXPECT_EQ(EnterDataFolder(folder), "");
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder));
  EXPECT_EQ(readBytes("bin/kelvodash.ini"), "[Main]\n");
}

TEST_F(DataFolderEntry, AFolderThatCannotBeMadeIsReportedAndTheWorkingDirectoryKept) {
  TempFolder root;
  // A regular file at the folder's path makes creating the folder fail.
  writeBytes(root / "rizazovoz", "a file where the folder should be");
  std::filesystem::current_path(root.path());
  const std::string error = EnterDataFolder(root / "rizazovoz");
  EXPECT_NE(error.find((root / "rizazovoz").string()), std::string::npos) << error;
  // The working directory set before the call is kept, so a failed entry leaves no half-made state
  // behind.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), root.path()));
}

}  // namespace
}  // namespace rizazovoz
