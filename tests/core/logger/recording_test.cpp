// The recording and its file at Stop.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "logger/data_logger.h"
#include "logger_fixture.h"

namespace rizazovoz {
namespace {

namespace fs = std::filesystem;

// Fills only the members that the four default channels read (RPM, MAP, CTS and IAT), so a default
// row reads 400,850,1013,86,23: CTS 85.7 is written rounded to 86 and IAT 23.2 to 23.
LiveValues DefaultChannelValues() {
  LiveValues values;
  values.engineSpeed = 850;
  values.mapPressure = 1013;
  values.coolantTemp = 85.7f;
  values.airTemp = 23.2f;
  return values;
}

// A journal is a dot-file whose name starts with the output file's name, so it sits beside
// kelvolog.csv without being taken for it.
bool IsJournal(const std::string& name) { return name.starts_with(".kelvolog.csv."); }

// Adding each bool counts as 0 or 1. The tests use this to see one journal while recording and
// none once a save has succeeded.
std::size_t JournalsIn(const fs::path& folder) {
  std::size_t count = 0;
  for (const std::string& name : namesIn(folder)) count += IsJournal(name);
  return count;
}

TEST(Recording, StoppedBeforeTheFirstSampleTheFileHoldsTheHeaderOnly) {
  LoggerInFolder r;
  // Start makes the journal before any tick, so even a recording with no rows has a disk copy.
  r.Start();
  EXPECT_EQ(JournalsIn(r.folder.path()), 1u);
  const StopOutcome stopped = r.logger.Stop();
  EXPECT_TRUE(stopped.changed);
  EXPECT_EQ(stopped.error, std::nullopt);
  EXPECT_EQ(stopped.panelText, "Done");
  EXPECT_EQ(stopped.file, r.Csv());
  EXPECT_EQ(r.logger.OutputFilePath(), r.Csv());
  // With no rows, Stop still writes the header and moves the journal to the output file's name.
  EXPECT_EQ(readBytes(r.Csv()), kDefaultHeader);
  EXPECT_EQ(namesIn(r.folder.path()), std::set<std::string>{"kelvolog.csv"}) << "journal left";
}

TEST(Recording, RowsCountIntervalsAndWriteCellsWithAPointInAnyLocale) {
  LoggerInFolder r;
  // Each row's first cell is the tick count times the interval, so the rows below start at 200 and
  // 400.
  ASSERT_TRUE(r.logger.ApplyTimeBase("5"));  // 200 ms
  r.logger.SetChannel(1, "Batt Volts*10");
  r.logger.SetChannel(3, "TPS(Volts)");
  r.Start();
  LiveValues values = DefaultChannelValues();
  values.batteryVolts = 13.8f;
  values.tpsVolts = 0.456f;
  // The first row, 200,850,138.0,86,0.46 plus CR LF, is 23 bytes. The ',' passed in is the
  // screen's separator, yet the cells keep a point.
  EXPECT_EQ(r.Tick(values, ',')->fileSize, "File size 23 bytes");
  values.engineSpeed = 1200;
  // The second row adds 24 bytes, because 1200 is one digit longer than 850: 23 + 24 = 47.
  EXPECT_EQ(r.Tick(values, ',')->fileSize, "File size 47 bytes");
  EXPECT_EQ(r.logger.Stop().panelText, "Done");
  EXPECT_EQ(readBytes(r.Csv()),
            "Ostrand log file\r\nTime,11/12/2026 16:45:00\r\n"
            "Elapsed Time (ms),RPM,Batt Volts*10,CTS,TPS(Volts)\r\n"
            "200,850,138.0,86,0.46\r\n"
            "400,1200,138.0,86,0.46\r\n");
}

// The whole recording follows the convention in force at Start; it cannot change midway.
TEST(Recording, DecimalCommaRecordingsUseSemicolonsThroughout) {
  LoggerInFolder r;
  // The convention can be set while idle and is refused once Start has run, which the false at the
  // next call shows.
  ASSERT_TRUE(r.logger.SetDecimalComma(true));
  r.logger.SetChannel(1, "Batt Volts*10");
  r.Start();
  EXPECT_FALSE(r.logger.SetDecimalComma(false));
  LiveValues values = DefaultChannelValues();
  values.batteryVolts = 13.8f;
  // With the default time base the first row is at 400 ms: 400;850;138,0;86;23 plus CR LF is 21
  // bytes.
  EXPECT_EQ(r.Tick(values)->fileSize, "File size 21 bytes");
  EXPECT_EQ(r.logger.Stop().panelText, "Done");
  EXPECT_TRUE(r.logger.DecimalComma());
  // The refused change left the setting and the saved settings as they were.
  EXPECT_TRUE(r.logger.CurrentSettings().decimalComma);
  EXPECT_EQ(readBytes(r.Csv()),
            "Ostrand log file\r\nTime;11/12/2026 16:45:00\r\n"
            "Elapsed Time (ms);RPM;Batt Volts*10;CTS;IAT\r\n"
            "400;850;138,0;86;23\r\n");
}

TEST(Recording, FileSizeCountsRowCharactersOnly) {
  LoggerInFolder r;
  const char* names[] = {"Fault Codes 0", "Fault Codes 1", "Fault Codes 2", "Fault Codes 3"};
  // Four slots replace every default channel, so the fifth fault flag below is in no cell.
  for (std::size_t n = 0; n < 4; ++n) r.logger.SetChannel(n, names[n]);
  r.Start();
  LiveValues values;
  values.faultFlags = {1, 2, 3, 4, 5};
  EXPECT_EQ(r.Tick(values)->fileSize, "File size 13 bytes");  // "400,1,2,3,4" CR LF
  EXPECT_EQ(r.logger.Recorder().ByteCount(), 13);
}

// With saving off, a recording neither writes a file nor replaces the rows kept from the last
// saved one.
TEST(Recording, UntickedSaveToFileWritesNothingAndKeepsTheEarlierLines) {
  LoggerInFolder r;
  r.Start();
  r.Tick(DefaultChannelValues());
  ASSERT_EQ(r.logger.Stop().panelText, "Done");
  const std::string earlier = r.Recorded();
  // The file is removed so that any file appearing later could only come from the unsaved run.
  fs::remove(r.Csv());

  ASSERT_TRUE(r.logger.SetSaveToFile(false));
  r.Start();
  EXPECT_EQ(r.Tick(DefaultChannelValues())->fileSize, "File size 0 bytes");
  EXPECT_EQ(r.Tick(DefaultChannelValues())->fileSize, "File size 0 bytes");
  const StopOutcome stopped = r.logger.Stop();
  EXPECT_TRUE(stopped.changed);
  // No panel text is given, because no file was written.
  EXPECT_EQ(stopped.panelText, std::nullopt);
  EXPECT_TRUE(namesIn(r.folder.path()).empty());
  EXPECT_EQ(r.Recorded(), earlier);

  // A new recording empties them first.
  ASSERT_TRUE(r.logger.SetSaveToFile(true));
  r.Start();
  // Start with saving on clears the kept rows down to the new header.
  EXPECT_EQ(r.Recorded(), kDefaultHeader);
  EXPECT_EQ(r.logger.Stop().panelText, "Done");
  // Stop once idle and with nothing pending reports no change.
  EXPECT_FALSE(r.logger.Stop().changed) << "a second Stop wrote again";
}

TEST(Recording, CloseWhileLoggingWritesTheRecording) {
  LoggerInFolder r;
  r.Start();
  r.Tick(DefaultChannelValues());
  // Close while logging saves just as Stop does. A second Close finds nothing to do.
  const StopOutcome closed = r.logger.Close();
  EXPECT_EQ(closed.panelText, "Done");
  EXPECT_EQ(readBytes(r.Csv()), std::string(kDefaultHeader) + "400,850,1013,86,23\r\n");
  EXPECT_FALSE(r.logger.Logging());
  EXPECT_FALSE(r.logger.Close().changed);
}

TEST(Recording, ThePreviousFileIsKeptUnderItsDateAndNoBackupIsReplaced) {
  // The backup's name comes from the old file's modification time. UTC keeps that name the same in
  // any time zone.
  UseUtc();
  LoggerInFolder r;
  writeBytes(r.Csv(), "previous");
  SetModificationTime(r.Csv(), kDecember11);
  const fs::path taken = r.folder / "kelvolog-2026-12-11-164500.csv";
  writeBytes(taken, "an older backup");

  r.Start();
  const StopOutcome stopped = r.logger.Stop();
  EXPECT_EQ(stopped.error, std::nullopt);
  // The dated name is taken by the older backup, so -2 is added before .csv and that backup is
  // left untouched.
  EXPECT_EQ(stopped.keptAs, r.folder / "kelvolog-2026-12-11-164500-2.csv");
  EXPECT_EQ(readBytes(r.folder / "kelvolog-2026-12-11-164500-2.csv"), "previous");
  EXPECT_EQ(readBytes(taken), "an older backup");
  EXPECT_EQ(readBytes(r.Csv()), kDefaultHeader);
  // The folder holds the older backup, the new numbered backup and the new output file.
  EXPECT_EQ(namesIn(r.folder.path()).size(), 3u);
}

// Failures that hold for every user, root included: the file's place taken by a folder.
TEST(Recording, AFailedWriteIsReportedKeepsTheRowsAndTheNextStopTriesAgain) {
  LoggerInFolder r;
  // A folder at the output path makes the save fail even for root, unlike a permission denial.
  fs::create_directory(r.Csv());
  r.Start();
  r.Tick(DefaultChannelValues());
  const StopOutcome failed = r.logger.Stop();
  ASSERT_TRUE(failed.error.has_value()) << "a failure reported as success";
  // The error names the path and carries the system's message.
  EXPECT_NE(failed.error->find(r.Csv().string()), std::string::npos) << *failed.error;
  EXPECT_NE(failed.error->find("Is a directory"), std::string::npos) << *failed.error;
  EXPECT_EQ(failed.panelText, kNotSavedText);
  EXPECT_FALSE(r.logger.Logging());
  EXPECT_EQ(JournalsIn(r.folder.path()), 1u) << "the disk copy must stay until it is saved";

  fs::remove(r.Csv());
  // Stop from Idle retries the save from the journal that was kept.
  const StopOutcome retried = r.logger.Stop();  // from Idle
  EXPECT_TRUE(retried.changed);
  EXPECT_EQ(retried.error, std::nullopt);
  EXPECT_EQ(retried.panelText, "Done");
  EXPECT_EQ(readBytes(r.Csv()), std::string(kDefaultHeader) + "400,850,1013,86,23\r\n");
  EXPECT_EQ(namesIn(r.folder.path()), std::set<std::string>{"kelvolog.csv"});
  // Once saved, a further Stop has nothing left to write.
  EXPECT_FALSE(r.logger.Stop().changed);
}

// A disk that fills up while writing: the process may not make files larger than a few bytes.
TEST(Recording, ADiskFullLeavesThePreviousFileWhereItWas) {
  LoggerInFolder r;
  writeBytes(r.Csv(), "previous");
  r.Start();
  r.Tick(DefaultChannelValues());

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG ("File too large") instead of
  // ending the process.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 32 bytes is less than the header, so the new file cannot be written in full.
  small.rlim_cur = 32;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const StopOutcome failed = r.logger.Stop();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);

  ASSERT_TRUE(failed.error.has_value());
  EXPECT_NE(failed.error->find("File too large"), std::string::npos) << *failed.error;
  // Nothing was renamed: the previous file stays under the output name.
  EXPECT_EQ(failed.keptAs, std::nullopt);
  EXPECT_EQ(readBytes(r.Csv()), "previous");

  // Under the normal limit, the retry keeps the previous file as a backup and then writes the
  // recording.
  const StopOutcome retried = r.logger.Stop();
  EXPECT_EQ(retried.error, std::nullopt);
  ASSERT_TRUE(retried.keptAs.has_value());
  EXPECT_EQ(readBytes(*retried.keptAs), "previous");
  EXPECT_EQ(readBytes(r.Csv()), std::string(kDefaultHeader) + "400,850,1013,86,23\r\n");
}

// The working directory of this test is a folder of its own, restored afterwards.
class InWorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The starting directory is saved so that TearDown can return to it, and later tests are not
    // run inside a removed folder.
    before_ = fs::current_path();
    fs::current_path(work_.path());
  }
  void TearDown() override { fs::current_path(before_); }
  TempFolder work_;

 private:
  fs::path before_;
};

TEST_F(InWorkingFolder, AFolderThatCannotBeEnteredFallsBackToTheWorkingDirectory) {
  TempFolder other;
  writeBytes(other / "a-file", "");
  // The cases are a drive-style path, a missing folder, a regular file and an empty path. Each one
  // falls back to the working directory.
  const std::string unusable[] = {"C://", (other / "gone").string(), (other / "a-file").string(),
                                  ""};
  for (const std::string& path : unusable) {
    SCOPED_TRACE(path);
    DataLogger logger;
    logger.SetLogPath(path);
    // Journals go to another folder, so the working directory holds only the output and any
    // backup.
    logger.SetJournalList(other / "journals");
    EXPECT_EQ(logger.OutputFilePath(), work_ / "kelvolog.csv");
    logger.Start(kDateTime);
    EXPECT_EQ(logger.Stop().file, work_ / "kelvolog.csv");
    EXPECT_EQ(readBytes(work_ / "kelvolog.csv"), kDefaultHeader);
    EXPECT_EQ(fs::current_path(), work_.path()) << "the working directory was changed";
    fs::remove(work_ / "kelvolog.csv");
    // Clears the folder so that the next case starts with no previous file to back up.
    for (const std::string& name : namesIn(work_.path())) fs::remove(work_ / name);  // backups
  }
  DataLogger logger;
  // A trailing slash still names a folder, and the file name is appended to it.
  logger.SetLogPath(other.path().string() + "/");
  EXPECT_EQ(logger.OutputFilePath(), other / "kelvolog.csv");
}

}  // namespace
}  // namespace rizazovoz
