/*
 * Keeps one recording at a time in memory and in a journal, writes it to its CSV file at Finish,
 * and deletes the journal only once that file is written. StartRecording first settles the
 * previous recording, saving an unwritten one as a recovered file from its journal, then builds
 * the header and opens a new journal listed in journalList_. RecordRow, or MakeRow followed by
 * KeepRow, adds rows to rows_ and to the journal. Markers go to markers_ and to a markers journal
 * made with the first one. unsaved_ and markersUnsaved_ split Finish into the rows' file and the
 * markers file, so a retry writes only the part that failed.
 */
#include "logger/log_recorder.h"

#include "logger/journal_recovery.h"
#include "logger/marker_sidecar.h"
#include "text/number_format.h"

namespace rizazovoz {

namespace fs = std::filesystem;

LogRecorder::LogRecorder() = default;
LogRecorder::~LogRecorder() = default;

void LogRecorder::ResetCounters() {
  elapsedMs_ = 0;
  byteCount_ = 0;
}

std::vector<std::string> LogRecorder::StartRecording(std::string_view dateTimeText,
                                                     const std::array<std::string, 4>& channels,
                                                     const fs::path& folder,
                                                     CellConvention convention) {
  std::vector<std::string> messages;
  if (unsaved_) {
    if (journal_) {
      const fs::path path = journal_->Path();
      // Whether the disk copy had failed is read before the journal goes, for the message below.
      const bool whole = !journal_->Error();
      markersJournal_.reset();
      journal_.reset();  // written out, closed and unlocked
      // Destroying the journal writes its last rows and unlocks it, which lets RecoverJournal take
      // it like a journal left by a crash.
      RecoveredJournals kept = RecoverJournal(path);
      // The journal is unlisted only when the recovery reported nothing, so one left in place is
      // still found at the next start.
      if (kept.errors.empty()) (void)journalList_.Remove(path);
      for (const fs::path& file : kept.files) {
        // The markers held in memory are written beside each recovered file.
        if (std::optional<std::string> error = WriteMarkerSidecar(file, markers_, std::nullopt)) {
          messages.push_back(std::move(*error));
        }
        messages.push_back("The previous recording, which could not be saved, is kept as " +
                           file.string() + (whole ? "" : ", up to where its disk copy failed"));
      }
      for (std::string& error : kept.errors) messages.push_back(std::move(error));
    } else {
      messages.push_back("The previous recording could not be saved and is discarded.");
    }
  }
  // A file that was written but whose markers failed gets one more try. If that fails too, the
  // markers are dropped, since markers_ is cleared below.
  if (!unsaved_ && markersUnsaved_) {
    // The file is written; its markers get their last try before they make room.
    if (std::optional<std::string> error =
            WriteMarkerSidecar(markersBeside_, markers_, replacedKeptAs_)) {
      messages.push_back(*error + ": the previous recording's markers are lost.");
    }
  }
  markersJournal_.reset();
  journal_.reset();
  rows_.Clear();
  markers_.clear();
  markersUnsaved_ = false;
  convention_ = convention;
  header_ = LogHeaderText(dateTimeText, channels, convention_);
  // unsaved_ is set before the journal exists, so a recording whose journal could not be made
  // still counts as unsaved, and it is reported as discarded if it is replaced without being
  // written.
  unsaved_ = true;
  cadence_ = FlushCadence();
  journalProblemTold_ = false;

  std::string reason;
  journal_ = LogJournal::Create(folder, header_, reason);
  if (!journal_) {
    messages.push_back("Cannot keep a copy of this recording in " + folder.string() + " (" +
                       reason + "): a crash would lose it.");
  } else if (std::optional<std::string> unlisted = journalList_.Add(journal_->Path())) {
    messages.push_back(*unlisted + ": after a crash, this recording is found only while " +
                       folder.string() + " is the output folder.");
  }
  return messages;
}

void LogRecorder::RecordRow(const std::array<Channel, 4>& channels, const LiveValues& values,
                            std::int32_t sampleIntervalMs, TimePoint now) {
  // The elapsed time grows before the row is made, so the first row carries one interval: with 100
  // ms, rows read 100, 200, 300.
  elapsedMs_ += sampleIntervalMs;
  row_.clear();
  AppendLogRow(row_, elapsedMs_, channels, values, convention_);
  Keep(row_, sampleIntervalMs, now);
}

TimedRow LogRecorder::MakeRow(const std::array<Channel, 4>& channels, const LiveValues& values,
                              std::int32_t sampleIntervalMs) {
  elapsedMs_ += sampleIntervalMs;
  TimedRow row{elapsedMs_, {}};
  AppendLogRow(row.line, elapsedMs_, channels, values, convention_);
  return row;
}

void LogRecorder::KeepRow(const TimedRow& row, std::int32_t sampleIntervalMs, TimePoint now) {
  Keep(row.line, sampleIntervalMs, now);
}

void LogRecorder::Keep(std::string_view row, std::int32_t sampleIntervalMs, TimePoint now) {
  rows_.Append(row);
  // Only row bytes are counted; the header is left out of ByteCount.
  byteCount_ += static_cast<std::int64_t>(row.size());
  if (journal_) {
    journal_->Append(row);
    // Rows reach the writer only when the cadence says so, and until then they wait in the
    // journal's collecting buffer.
    if (cadence_.RowRecorded(now, std::chrono::milliseconds(sampleIntervalMs))) {
      journal_->HandOff();
    }
  }
}

std::size_t LogRecorder::AddMarker(std::string note) {
  // The marker takes the elapsed time of the last row made, which is 0 before the first row.
  markers_.push_back({elapsedMs_, std::move(note)});
  JournalMarker(markers_.size() - 1);
  return markers_.size() - 1;
}

void LogRecorder::SetMarkerNote(std::size_t marker, std::string note) {
  if (marker >= markers_.size()) return;
  markers_[marker].note = std::move(note);
  JournalMarker(marker);
}

void LogRecorder::JournalMarker(std::size_t marker) {
  if (!journal_ || !unsaved_) return;  // no recording under way, or its file is written
  if (!markersJournal_) {
    std::string ignored;  // without it the markers are still written at Stop
    markersJournal_ =
        LogJournal::CreateAt(MarkerJournalPath(journal_->Path()), MarkerJournalHeader(), ignored);
    // A markers journal that cannot be made is tried again with the next marker.
    if (!markersJournal_) return;
  }
  markersJournal_->Append(MarkerJournalLine(marker, markers_[marker]));
  // Each marker line is handed off at once, not at the cadence's pace.
  markersJournal_->HandOff();
}

RecordingWrite LogRecorder::Finish(const fs::path& file) {
  RecordingWrite written;
  if (unsaved_) {
    if (journal_) journal_->Flush();  // every row is on the disk in one place or the other
    written = WriteRecording(file, header_, rows_);
    // A failed write leaves unsaved_ and the journal as they are, so a later Finish tries again
    // with every row.
    if (written.error) return written;
    unsaved_ = false;
    if (journal_) {
      // path_ is kept after Remove, so the list entry can still be dropped by the journal's path.
      journal_->Remove();
      (void)journalList_.Remove(journal_->Path());
    }
    if (markersJournal_) markersJournal_->Remove();  // they are in memory until written
    markersJournal_.reset();
    journal_.reset();
    // From here only the markers file is left to write. A failure below keeps markersUnsaved_ set,
    // so the next Finish writes just that file.
    markersUnsaved_ = true;
    markersBeside_ = file;
    replacedKeptAs_ = written.keptAs;
  }
  if (markersUnsaved_) {
    written.error = WriteMarkerSidecar(markersBeside_, markers_, replacedKeptAs_);
    if (!written.error) markersUnsaved_ = false;
  }
  return written;
}

void LogRecorder::Discard() {
  if (markersJournal_) markersJournal_->Remove();
  markersJournal_.reset();
  if (journal_) {
    journal_->Remove();
    (void)journalList_.Remove(journal_->Path());
  }
  journal_.reset();
  // With both flags cleared, Unsaved is false and StartRecording saves nothing of this recording;
  // rows_ stays until the next StartRecording clears it.
  unsaved_ = false;
  markersUnsaved_ = false;
}

std::string LogRecorder::FileSizeText() const {
  return "File size " + formatInteger(byteCount_) + " bytes";
}

std::optional<std::string> LogRecorder::TakeJournalProblem() {
  // A failure is reported at most once per recording, because StartRecording resets
  // journalProblemTold_.
  if (!journal_ || journalProblemTold_) return std::nullopt;
  std::optional<std::string> error = journal_->Error();
  if (error) {
    journalProblemTold_ = true;
    *error += ": a crash would lose this recording.";
  }
  return error;
}

}  // namespace rizazovoz
