// Markers dropped while recording: kept on the log's time line and written beside its file.
#include <gtest/gtest.h>

#include <fstream>

#include "logger/data_logger.h"
#include "logger/journal_recovery.h"
#include "logger/marker_sidecar.h"
#include "logger_fixture.h"

namespace rizazovoz {
namespace {

namespace fs = std::filesystem;

fs::path Sidecar(const LoggerInFolder& r) { return MarkerFilePath(r.Csv()); }

TEST(Markers, AreWrittenBesideTheLogAtTheTimeOfTheLastRow) {
  LoggerInFolder r;
  EXPECT_EQ(r.logger.DropMarker(), std::nullopt) << "no marker without a recording";
  r.Start();
  const std::optional<std::size_t> atStart = r.logger.DropMarker();
  r.Tick(LiveValues{});
  r.Tick(LiveValues{});
  const std::optional<std::size_t> later = r.logger.DropMarker();
  ASSERT_TRUE(atStart && later);
  r.logger.NoteMarker(*later, "hesitated, then \"stalled\"");
  r.Tick(LiveValues{});
  r.logger.DropMarker("Alarm: CTS>105 (now 106)");

  EXPECT_EQ(r.logger.Stop().error, std::nullopt);
  EXPECT_EQ(readBytes(Sidecar(r)),
            "Elapsed Time (ms),Note\r\n0,\r\n800,\"hesitated, then \"\"stalled\"\"\"\r\n"
            "1200,\"Alarm: CTS>105 (now 106)\"\r\n");
  EXPECT_EQ(r.logger.DropMarker(), std::nullopt) << "stopped";
}

TEST(Markers, TheReplacedLogTakesItsMarkersAlongAndALogWithoutMarkersHasNone) {
  UseUtc();
  LoggerInFolder r;
  r.Start();
  r.logger.DropMarker("first");
  ASSERT_EQ(r.logger.Stop().error, std::nullopt);
  SetModificationTime(r.Csv(), kDecember11);

  r.Start();
  const StopOutcome second = r.logger.Stop();
  ASSERT_EQ(second.keptAs, r.folder / "kelvolog-2026-12-11-164500.csv");
  EXPECT_FALSE(fs::exists(Sidecar(r))) << "the new log has no markers";
  EXPECT_EQ(readBytes(MarkerFilePath(*second.keptAs)), "Elapsed Time (ms),Note\r\n0,\"first\"\r\n");
}

// A crash loses no marker: each is on the disk beside the rows' journal as it is dropped and
// noted, and the recovered log gets its markers file. A marker journal cut short keeps the
// markers before the cut.
TEST(Markers, ACrashedRecordingIsRecoveredWithItsMarkers) {
  TempFolder folder;
  {
    LoggerInFolder r;
    r.logger.SetLogPath(folder.path().string());
    r.Start();
    r.Tick(LiveValues{});
    const std::optional<std::size_t> noted = r.logger.DropMarker();
    r.Tick(LiveValues{});
    r.logger.DropMarker("Alarm: RPM>6000 (now 6100)");
    ASSERT_TRUE(noted);
    r.logger.NoteMarker(*noted, "hesitated");
    r.Tick(LiveValues{});
  }  // no Stop: the journals stay, as after a crash
  std::vector<fs::path> markerJournals;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (entry.path().string().ends_with(".journal.markers")) markerJournals.push_back(entry.path());
  }
  ASSERT_EQ(markerJournals.size(), 1u);
  {
    std::ofstream cut(markerJournals[0], std::ios::binary | std::ios::app);
    cut << "2,1200,\"torn";  // a line the crash cut short
  }
  const RecoveredJournals recovered = RecoverJournals(folder.path());
  ASSERT_EQ(recovered.files.size(), 1u);
  EXPECT_TRUE(recovered.errors.empty());
  EXPECT_EQ(readBytes(MarkerFilePath(recovered.files[0])),
            "Elapsed Time (ms),Note\r\n400,\"hesitated\"\r\n800,\"Alarm: RPM>6000 (now 6100)\"\r\n");
  EXPECT_FALSE(fs::exists(markerJournals[0]));
}

// A Stop that writes the log takes its marker journal away with the rows' one.
TEST(Markers, AStoppedRecordingLeavesNoJournalBehind) {
  LoggerInFolder r;
  r.Start();
  r.logger.DropMarker("one");
  ASSERT_EQ(r.logger.Stop().error, std::nullopt);
  for (const auto& entry : fs::directory_iterator(r.folder.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".kelvolog")) << entry.path();
  }
}

// A failed write loses no marker: the next Stop writes the log and its markers.
TEST(Markers, AFailedWriteKeepsThemForTheNextTry) {
  LoggerInFolder r;
  fs::create_directory(r.Csv());
  r.Start();
  r.Tick(LiveValues{});
  r.logger.DropMarker("kept");
  ASSERT_TRUE(r.logger.Stop().error.has_value());
  EXPECT_FALSE(fs::exists(Sidecar(r)));

  fs::remove(r.Csv());
  EXPECT_EQ(r.logger.Stop().error, std::nullopt);
  EXPECT_EQ(readBytes(Sidecar(r)), "Elapsed Time (ms),Note\r\n400,\"kept\"\r\n");
}

// The log is written but its markers are not: the error tells of the markers file, and the
// next Stop writes only that, leaving the log as it is (no second copy of it kept aside).
TEST(Markers, AMarkersFileThatCannotBeWrittenIsTriedAgainAlone) {
  LoggerInFolder r;
  fs::create_directories(Sidecar(r) / "taken");  // a full folder: it cannot be removed
  r.Start();
  r.logger.DropMarker("kept");
  const StopOutcome failed = r.logger.Stop();
  ASSERT_TRUE(failed.error.has_value());
  EXPECT_NE(failed.error->find(Sidecar(r).string()), std::string::npos) << *failed.error;
  EXPECT_EQ(readBytes(r.Csv()), kDefaultHeader);
  EXPECT_TRUE(r.logger.Recorder().Unsaved());

  fs::remove_all(Sidecar(r));
  const StopOutcome retried = r.logger.Stop();
  EXPECT_EQ(retried.error, std::nullopt);
  EXPECT_EQ(retried.keptAs, std::nullopt) << "the log was not written again";
  EXPECT_EQ(readBytes(Sidecar(r)), "Elapsed Time (ms),Note\r\n0,\"kept\"\r\n");
  EXPECT_EQ(namesIn(r.folder.path()),
            (std::set<std::string>{"kelvolog.csv", "kelvolog.csv.markers"}));
}

// A new Start gives markers still unwritten their last try, and says when they are lost.
TEST(Markers, ANewStartTriesTheUnwrittenMarkersOnceMore) {
  LoggerInFolder r;
  fs::create_directories(Sidecar(r) / "taken");
  r.Start();
  r.logger.DropMarker("kept");
  ASSERT_TRUE(r.logger.Stop().error.has_value());
  const StartOutcome lost = r.Start();
  ASSERT_EQ(lost.messages.size(), 1u);
  EXPECT_NE(lost.messages[0].find("markers are lost"), std::string::npos) << lost.messages[0];
  r.logger.Stop();

  fs::remove_all(Sidecar(r));
  r.Start();
  r.logger.DropMarker("second");
  fs::create_directories(Sidecar(r) / "taken");
  ASSERT_TRUE(r.logger.Stop().error.has_value());
  fs::remove_all(Sidecar(r));
  EXPECT_TRUE(r.Start().messages.empty());
  EXPECT_EQ(readBytes(Sidecar(r)), "Elapsed Time (ms),Note\r\n0,\"second\"\r\n");
}

}  // namespace
}  // namespace rizazovoz
