#pragma once
// The recording of one Start to Stop with "Save To File" ticked: the header and a row per
// sampling tick, kept in memory and, at the same time, in a journal on the disk; written as
// the CSV file at Stop, with the markers dropped meanwhile beside it (logger/marker_sidecar.h).
// Rows and markers that could not be written stay, and the next Finish tries again.
//   recorder.ResetCounters();                                    // every Start
//   recorder.StartRecording(dateTime, channels, folder, cells);  // Start, when saving
//   recorder.RecordRow(channels, values, intervalMs, now);      // every tick, when saving
//     armed instead: for (row : trigger.Offer(recorder.MakeRow(...), values))
//                      recorder.KeepRow(row, intervalMs, now);
//   recorder.AddMarker("hesitated");                             // any time while recording
//   RecordingWrite w = recorder.Finish(folder / "kelvolog.csv"); // Stop
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "livedata/live_values.h"
#include "logger/flush_cadence.h"
#include "logger/journal_list.h"
#include "logger/log_journal.h"
#include "logger/log_lines.h"
#include "logger/marker_file.h"
#include "logger/parameter_table.h"
#include "logger/recording_file.h"
#include "logger/row_store.h"
#include "logger/timed_row.h"

namespace rizazovoz {

class LogRecorder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  LogRecorder();
  // A recording not yet written keeps its journal on the disk, to be recovered.
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // Where journals under way are listed (see JournalList); bin/kelvolog.journals unless set.
  void SetJournalList(JournalList list) { journalList_ = std::move(list); }
  const JournalList& Journals() const { return journalList_; }

  void ResetCounters();
  // Discards the previous recording's lines (one never written is first saved from its
  // journal as a recovered file, and markers not yet written get a last try), makes the three
  // header lines and opens the journal in `folder`. The header and every row of the recording
  // follow `convention`. Messages for the user: what happened to an unsaved recording, a
  // journal that cannot be kept.
  std::vector<std::string> StartRecording(std::string_view dateTimeText,
                                          const std::array<std::string, 4>& channels,
                                          const std::filesystem::path& folder,
                                          CellConvention convention = kDecimalPoint);
  // The elapsed time grows by one interval; the row goes to memory and to the journal.
  void RecordRow(const std::array<Channel, 4>& channels, const LiveValues& values,
                 std::int32_t sampleIntervalMs, TimePoint now);
  // RecordRow in two steps, for a recording that keeps only some rows: the elapsed time grows
  // by one interval and the row is made, but not kept ...
  TimedRow MakeRow(const std::array<Channel, 4>& channels, const LiveValues& values,
                   std::int32_t sampleIntervalMs);
  // ... and a row made before is kept, in memory and in the journal.
  void KeepRow(const TimedRow& row, std::int32_t sampleIntervalMs, TimePoint now);

  // A marker at the time of the last row made (0 before the first): its index, for a note
  // typed afterwards.
  std::size_t AddMarker(std::string note = {});
  void SetMarkerNote(std::size_t marker, std::string note);
  const std::vector<Marker>& Markers() const { return markers_; }

  // True from StartRecording until a Finish has written the file and its markers.
  bool Unsaved() const { return unsaved_ || markersUnsaved_; }
  // Writes the header and every row to `file`, then the markers beside it; once the file is
  // written the journal is deleted, and a retry writes only what failed. Without markers, a
  // markers file of an older log there is taken away.
  RecordingWrite Finish(const std::filesystem::path& file);
  // Drops the recording, which is never written: its journal is deleted.
  void Discard();

  std::int64_t ByteCount() const { return byteCount_; }  // row characters since Start
  std::int64_t ElapsedMs() const { return elapsedMs_; }
  std::string FileSizeText() const;  // "File size 13 bytes"
  // The journal writer's failure, once.
  std::optional<std::string> TakeJournalProblem();

  // The recording as it would be written: the header, then the rows.
  const std::string& Header() const { return header_; }
  const RowStore& Rows() const { return rows_; }

 private:
  void Keep(std::string_view row, std::int32_t sampleIntervalMs, TimePoint now);

  std::string header_;
  CellConvention convention_ = kDecimalPoint;
  RowStore rows_;
  std::int64_t elapsedMs_ = 0;
  std::int64_t byteCount_ = 0;
  bool unsaved_ = false;
  // Each marker as it is dropped or noted, into a journal beside the rows' own.
  void JournalMarker(std::size_t marker);

  std::vector<Marker> markers_;
  std::unique_ptr<LogJournal> markersJournal_;  // made with the first marker
  bool markersUnsaved_ = false;          // the file is written; its markers are not yet
  std::filesystem::path markersBeside_;  // the file written
  std::optional<std::filesystem::path> replacedKeptAs_;  // where the file it replaced went
  std::unique_ptr<LogJournal> journal_;
  JournalList journalList_;
  FlushCadence cadence_;
  bool journalProblemTold_ = false;
  std::string row_;  // reused for every row
};

}  // namespace rizazovoz
