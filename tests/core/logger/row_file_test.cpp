// The command-line logger's file: never made before a row, never over a file of the user's,
// and always of whole rows.
#include "logger/row_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../settings/temp_folder.h"
#include "file_size_limit.h"

namespace rizazovoz {
namespace {

// The header has three lines of 4 bytes each, 12 bytes in all.
constexpr std::string_view kHeader = "H1\r\nH2\r\nH3\r\n";
// A fixed time, used only for the dated name that an empty output path gets.
constexpr std::time_t kNoon = 1'800'000'000;

TEST(RowFile, AnExistingFileIsRefusedUnlessOverwritingAndNothingIsMadeBeforeARow) {
  TempFolder folder;
  writeBytes(folder / "drive.csv", "yesterday's drive");
  const struct {
    std::string out;
    bool overwrite;
    bool refused;
  } cases[] = {
      {(folder / "drive.csv").string(), false, true},
      {(folder / "drive.csv").string(), true, false},
      {(folder / "new.csv").string(), false, false},
      {folder.path().string(), true, true},  // a folder is no file to write
      {"/dev/null", false, false},           // a device holds nothing to lose
      {"-", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    // The constructor only checks the target. It refuses an existing file unless told to
    // overwrite, and always refuses a folder. Devices and "-" are accepted.
    const RowFile file(c.out, c.overwrite, kNoon);
    EXPECT_EQ(file.Refusal().has_value(), c.refused);
  }
  // No case created or changed a file.
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"drive.csv"});
  EXPECT_EQ(readBytes(folder / "drive.csv"), "yesterday's drive");
}

TEST(RowFile, WritesTheHeaderAndRowsAndReplacesOnlyWhenTold) {
  TempFolder folder;
  const std::string path = (folder / "drive.csv").string();
  writeBytes(path, "yesterday's drive, a longer file than today's");
  {
    // With overwrite on, the longer old file is replaced whole, so none of its tail is left after
    // the new rows.
    RowFile file(path, true, kNoon);
    ASSERT_EQ(file.Begin(kHeader), std::nullopt);
    ASSERT_EQ(file.Write("100,1\r\n"), std::nullopt);
    ASSERT_EQ(file.Sync(), std::nullopt);
    EXPECT_EQ(file.Close(), std::nullopt);
    EXPECT_EQ(file.rows(), 1);
  }
  EXPECT_EQ(readBytes(path), "H1\r\nH2\r\nH3\r\n100,1\r\n");

  // Made by someone else after the run started: still not replaced.
  RowFile late((folder / "late.csv").string(), false, kNoon);
  writeBytes(folder / "late.csv", "theirs");
  // The existence check runs again at Begin, so a file made between construction and Begin is
  // refused, and its name appears in the error.
  const std::optional<std::string> error = late.Begin(kHeader);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("late.csv"), std::string::npos) << *error;
  EXPECT_EQ(readBytes(folder / "late.csv"), "theirs");
}

TEST(RowFile, AFullDiskLeavesTheWholeRowsAndStopsTheFile) {
  TempFolder folder;
  const std::string path = (folder / "full.csv").string();
  RowFile file(path, false, kNoon);
  std::optional<std::string> error;
  {
    // The limit is 22 bytes: 12 of header and 7 of the first row, leaving 3, too few for the
    // second row's 7.
    const FileSizeLimit full(kHeader.size() + 7 + 3);  // room for one row and a bit
    ASSERT_EQ(file.Begin(kHeader), std::nullopt);
    ASSERT_EQ(file.Write("100,1\r\n"), std::nullopt);
    error = file.Write("200,2\r\n");
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("full.csv: File too large"), std::string::npos) << *error;
  // After a failure each Write and Close returns the first error and writes nothing.
  EXPECT_EQ(file.Write("300,3\r\n"), error) << "nothing is written after a failure";
  EXPECT_EQ(file.Close(), error);
  EXPECT_EQ(file.rows(), 1);
  // The file is cut back to whole rows, with no part of the second row left.
  EXPECT_EQ(readBytes(path), "H1\r\nH2\r\nH3\r\n100,1\r\n");
}

TEST(RowFile, ADeviceThatIsFullIsToldAtTheFirstWrite) {
  // A device passes the constructor's check and fails only when Begin first writes to it.
  RowFile file("/dev/full", false, kNoon);
  EXPECT_EQ(file.Refusal(), std::nullopt);
  const std::optional<std::string> error = file.Begin(kHeader);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "cannot write /dev/full: No space left on device");
}

TEST(RowFile, ADatedNameTakenMeanwhileGetsANumber) {
  TempFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  // An empty path names a dated file in the working directory, so the test enters the temp folder
  // and leaves before any ASSERT.
  std::filesystem::current_path(folder.path());
  RowFile file("", false, kNoon);
  const std::string planned = file.Name();
  writeBytes(planned, "taken");
  const std::optional<std::string> error = file.Begin(kHeader);
  std::filesystem::current_path(before);
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(planned.rfind("rizazovoz-log-", 0), 0u) << planned;
  // The substr drops ".csv" (4 characters), so the number -2 goes before the extension.
  EXPECT_EQ(file.Name(), planned.substr(0, planned.size() - 4) + "-2.csv");
  EXPECT_EQ(readBytes(folder / planned), "taken");
  EXPECT_EQ(readBytes(folder / file.Name()), kHeader);
}

}  // namespace
}  // namespace rizazovoz
