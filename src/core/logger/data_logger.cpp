/*
 * Runs the logger between Start and Stop: the four Channel objects read the live values, and each
 * Tick feeds one graph per channel and builds the label texts. While recording, the LogRecorder
 * collects rows, through a RowFilter when armed, until Stop writes them to the output file. Each
 * setter of what a run depends on refuses while logging_ is set. Stop also proceeds from idle
 * while the recorder holds an unsaved recording, so a failed write can be tried again.
 */
#include "logger/data_logger.h"

#include <algorithm>
#include <limits>

#include "logger/channel_lists.h"
#include "logger/output_folder.h"
#include "logger/time_base.h"
#include "text/number_format.h"

namespace rizazovoz {

namespace fs = std::filesystem;

namespace {
constexpr std::int32_t kOffset = 40;  // offset parameters show down to -40
}

// Channels are built from the default selection. The body runs after every member, graphs_
// included, is constructed, so ApplyTimeBase can read graph 0's grid size for the default "10".
DataLogger::DataLogger() : channelList_(rizazovoz::ChannelList(true)) {
  for (std::size_t n = 0; n < kLoggerChannels; ++n) channels_[n] = Channel(selection_[n]);
  ApplyTimeBase(timeBase_);
}

void DataLogger::ApplySettings(const LoggerSettings& settings) {
  placement_ = settings;
  // Each setter refuses while logging, so during a run these keep their values; the log path is
  // assigned directly and changes either way.
  for (std::size_t n = 0; n < kLoggerChannels; ++n) SetChannel(n, settings.channels[n]);
  ApplyTimeBase(settings.timeBase);
  SetDecimalComma(settings.decimalComma);
  logPath_ = settings.filePath;
  SetTrigger(settings.trigger);
}

LoggerSettings DataLogger::CurrentSettings() const {
  // Starts from the settings as read, which carry the window's position, then overwrites each
  // field this object owns.
  LoggerSettings settings = placement_;
  settings.filePath = logPath_;
  settings.channels = selection_;
  settings.timeBase = timeBase_;
  settings.decimalComma = decimalComma_;
  settings.trigger = trigger_;
  return settings;
}

std::uint64_t DataLogger::WatchedTypeCodes() const {
  std::uint64_t codes = 0;
  for (const Channel& channel : channels_) codes |= channel.FeedCodes();
  return codes;
}

std::uint64_t DataLogger::WatchedRawSlots() const {
  std::uint64_t slots = 0;
  for (const Channel& channel : channels_) slots |= channel.RawSlots();
  return slots;
}

bool DataLogger::SetChannel(std::size_t channel, std::string_view name) {
  if (logging_ || channel >= kLoggerChannels) return false;
  // The name is stored as given, with no check against the channel list.
  selection_[channel] = std::string(name);
  channels_[channel] = Channel(name);
  return true;
}

void DataLogger::SetChannelMode(bool namedChannels) {
  named_ = namedChannels;
  // Only the offered list changes; selection_ and channels_ keep what was chosen.
  channelList_ = rizazovoz::ChannelList(namedChannels);
}

bool DataLogger::ApplyTimeBase(std::string_view text) {
  if (logging_) return false;
  // The interval in ms depends on graph 0's grid size as well as the text; a text the helper
  // refuses leaves both fields untouched.
  const std::optional<std::int32_t> interval = SampleIntervalFor(text, graphs_[0].GridSize());
  if (!interval) return false;
  timeBase_ = std::string(text);
  sampleInterval_ = *interval;
  return true;
}

std::string DataLogger::SampleIntervalPanel() const { return SampleIntervalText(sampleInterval_); }

bool DataLogger::SetSaveToFile(bool save) {
  if (logging_) return false;
  saveToFile_ = save;
  return true;
}

bool DataLogger::SetDecimalComma(bool decimalComma) {
  if (logging_) return false;
  decimalComma_ = decimalComma;
  return true;
}

fs::path DataLogger::OutputFilePath() const { return OutputFolder(logPath_) / kLogFileName; }

std::string DataLogger::OutputFilePanel() const {
  return "Output file:    " + std::string(kLogFileName);
}

RecoveredJournals DataLogger::RecoverJournals() const {
  // Those listed first, wherever they lie; then any left in the folders a recording could be
  // in that the list does not name (the list could not be written, or came later).
  RecoveredJournals all = RecoverListedJournals(recorder_.Journals());
  RecoveredJournals here = rizazovoz::RecoverJournals(OutputFolder(logPath_));
  all.files.insert(all.files.end(), here.files.begin(), here.files.end());
  all.errors.insert(all.errors.end(), here.errors.begin(), here.errors.end());
  // OutputFolder of an empty path is the working directory. It is searched only when it differs
  // from the output folder, so that folder is not read twice.
  const fs::path working = OutputFolder("");
  if (working != OutputFolder(logPath_)) {
    RecoveredJournals more = rizazovoz::RecoverJournals(working);
    all.files.insert(all.files.end(), more.files.begin(), more.files.end());
    all.errors.insert(all.errors.end(), more.errors.begin(), more.errors.end());
  }
  return all;
}

bool DataLogger::SetTrigger(const TriggerSettings& trigger) {
  if (logging_) return false;
  trigger_ = trigger;
  return true;
}

StartOutcome DataLogger::Start(std::string_view dateTimeText, std::unique_ptr<RowFilter> armed) {
  StartOutcome outcome;
  if (logging_) return outcome;
  outcome.started = true;
  logging_ = true;
  // Whether this run records is fixed now from Save To File; an armed filter is dropped when
  // nothing is recorded.
  recording_ = saveToFile_;
  armed_ = recording_ ? std::move(armed) : nullptr;
  sampleCount_ = 0;
  recorder_.ResetCounters();
  if (recording_) {
    // The header names what the columns hold: the channels the rows are read from.
    outcome.messages = recorder_.StartRecording(dateTimeText, selection_, OutputFolder(logPath_),
                                                CellConventionFor(decimalComma_));
  }
  return outcome;
}

std::optional<TickTexts> DataLogger::Tick(const LiveValues& values, TimePoint now,
                                          char decimalSeparator) {
  if (!logging_) return std::nullopt;
  ++sampleCount_;
  TickTexts texts;
  for (std::size_t n = 0; n < kLoggerChannels; ++n) {
    const ChannelReading reading = channels_[n].Reading(values);
    GraphModel& graph = graphs_[n];
    ChannelLabels& labels = texts.channels[n];
    labels.value = channels_[n].Label(values, decimalSeparator);
    const std::int64_t scale = graph.Scale();  // before this sample rescales the graph
    std::int64_t plotted = reading.value;
    // Offset parameters are drawn raised by 40, with the labels lowered to match. For example,
    // with a scale of 200, a reading of -40 plots at 0 and Max reads 160; readings below -40 are
    // clamped to the bottom.
    if (reading.offset) {
      labels.min = "-40";
      labels.max = formatInteger(scale - kOffset);
      plotted = std::max<std::int64_t>(plotted + kOffset, 0);
    } else {
      labels.min = "0";
      labels.max = formatInteger(scale);
      if (n > 0) plotted = std::max<std::int64_t>(plotted, 0);  // channel 1 shows negatives
    }
    // Readings beyond the int32 range are drawn at the top instead of wrapping in the cast.
    plotted = std::min<std::int64_t>(plotted, std::numeric_limits<std::int32_t>::max());
    graph.DataPoint(kChannelColours[n], static_cast<std::int32_t>(plotted));
    graph.Update();
  }
  texts.times = TimeLabels(sampleCount_, sampleInterval_, graphs_[0].Width(), decimalSeparator);
  if (recording_ && armed_) {
    // The filter returns the rows to keep for this sample, possibly none; each one is written with
    // the sample interval and this tick's time.
    for (const TimedRow& row :
         armed_->Offer(recorder_.MakeRow(channels_, values, sampleInterval_), values)) {
      recorder_.KeepRow(row, sampleInterval_, now);
    }
    texts.message = recorder_.TakeJournalProblem();
    texts.trigger = armed_->StateText(decimalSeparator);
  } else if (recording_) {
    recorder_.RecordRow(channels_, values, sampleInterval_, now);
    texts.message = recorder_.TakeJournalProblem();
  }
  texts.fileSize = recorder_.FileSizeText();
  // Only armed runs set trigger. Until a row is kept, the panel shows the trigger's state alone;
  // after that, the state comes before the file size.
  if (texts.trigger) {
    texts.fileSize =
        recorder_.Rows().Empty() ? *texts.trigger : *texts.trigger + ", " + texts.fileSize;
  }
  return texts;
}

std::optional<std::size_t> DataLogger::DropMarker(std::string note) {
  if (!logging_ || !recording_) return std::nullopt;
  return recorder_.AddMarker(std::move(note));
}

StopOutcome DataLogger::Stop() {
  StopOutcome outcome;
  // When idle with nothing unsaved, changed stays false. An idle call with an unsaved recording
  // goes on and tries the write again.
  if (!logging_ && !recorder_.Unsaved()) return outcome;
  outcome.changed = true;
  logging_ = false;
  recording_ = false;
  const bool armed = armed_ != nullptr;
  armed_.reset();
  // A run that did not record has nothing to write: changed is true but the panel text is left as
  // it is.
  if (!recorder_.Unsaved()) return outcome;
  if (armed && recorder_.Rows().Empty()) {
    recorder_.Discard();
    outcome.panelText = std::string(kNotTriggeredText);
    return outcome;
  }
  // The path is taken now, so a folder chosen while logging is used.
  outcome.file = OutputFilePath();
  RecordingWrite written = recorder_.Finish(outcome.file);
  outcome.keptAs = std::move(written.keptAs);
  outcome.error = std::move(written.error);
  outcome.panelText = std::string(outcome.error ? kNotSavedText : kSavedText);
  return outcome;
}

}  // namespace rizazovoz
