/*
 * A logger window with four channel rows, each holding a channel selector, a value label, a graph,
 * its scale labels and five time labels, above a fixed strip of controls for time base, Start,
 * Stop, saving, markers and a trigger. The state lives in `logger_`: the Take methods copy what
 * the controls show into it, and the Show methods put its answers back on the controls. While a
 * recording runs, `timer_` ticks at the logger's sample interval and feeds it the dashboard
 * session's values. The graphs are updated on each tick, but the label texts wait for the frame
 * gate. Settings are read in the constructor and written on close and in CloseWithProgram.
 */
#include "data_logger_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include "dashboard_form.h"
#include "fit_to_screen.h"
#include "font_cells.h"
#include "logger/channel_warning.h"
#include "logger/date_time_text.h"
#include "logger/recording_mark.h"
#include "natural_scroll_area.h"
#include "screen_placement.h"
#include "watch/armed_trigger.h"
#include "widget_colours.h"
#include "window_router.h"

namespace rizazovoz {
namespace {

// Channel rows start 8 pixels down and sit 120 apart, so kRowsHeight is 8 + 480 = 488, and the
// control strip below gets 575 − 488 = 87 pixels.
constexpr int kRowPitch = 120;
// The graphs' left edge. The control strip also places its buttons by this offset, so they line up
// under the graphs.
constexpr int kGraphX = 144;
constexpr int kClientWidth = 967;
constexpr int kClientHeight = 575;  // the status bar adds its 20 rows below
constexpr int kRowsHeight = 8 + 4 * kRowPitch;  // the channel rows; the controls below
// The text of the output file's panel at most, 250 pixels wide otherwise: the status bar's
// room beside the four panels and the link to the folder.
constexpr int kSavedPathWidth = 350;

// A label repaints on every setText, changed or not: at 25 samples a second that adds up.
void ShowText(QLabel* label, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (label->text() != shown) label->setText(shown);
}

QString Text(std::string_view text) {
  // A string_view need not end in a null character, so its size is passed explicitly.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

TDataLoggerForm::TDataLoggerForm(TDashBoardForm& main, std::filesystem::path settingsPath,
                                 char decimalSeparator, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      main_(main),
      settingsPath_(std::move(settingsPath)),
      separator_(decimalSeparator) {
  setObjectName(QStringLiteral("DataLoggerForm"));
  setWindowTitle(QStringLiteral("RizazOvoz DataLogger"));
  // The four channel rows scroll on a screen too small for them; the controls under them
  // stay in view.
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("DataLoggerArea"));
  area->setFixedSize(kClientWidth, kRowsHeight);
  area->setAutoFillBackground(true);
  setColours(area, Qt::black, Qt::white);
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) BuildRow(area, channel);
  auto* rows = new NaturalScrollArea;
  rows->setObjectName(QStringLiteral("DataLoggerRows"));
  rows->setFrameShape(QFrame::NoFrame);
  rows->setWidget(area);
  rows->setAutoFillBackground(true);
  setColours(rows, Qt::black, Qt::white);
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(rows, 1);
  column->addWidget(BuildControls());
  setCentralWidget(client);
  BuildMenus();

  // Panel 0 shows the sample interval, panel 1 the output file, and panel 2 the saving text and
  // file size. The fourth panel is 50 pixels wide.
  statusBar_ = new PanelStatusBar(
      {{150, QString()}, {250, QString()}, {300, QString()}, {50, QString()}}, this);
  statusBar_->setObjectName(QStringLiteral("DataLoggerSB"));
  // The folder link stays hidden until a file has been saved. Activating it opens the link's URL
  // through the desktop services.
  openFolder_ = new QLabel(statusBar_);
  openFolder_->setObjectName(QStringLiteral("OpenFolderLink"));
  openFolder_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  openFolder_->setVisible(false);
  connect(openFolder_, &QLabel::linkActivated, this,
          [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  statusBar_->addPermanentWidget(openFolder_);
  setStatusBar(statusBar_);
  messages_ = new QueuedMessageBoxes(this, QStringLiteral("RizazOvoz V1.2"));
  folderChooser_ = new TSelDirForm(this);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("LogTimer1"));
  connect(timer_, &QTimer::timeout, this, &TDataLoggerForm::LogTimer1Timer);
  // ShowTexts runs only through this gate. LogTimer1Timer requests it, and Stop flushes it so the
  // last sample's labels are drawn.
  showTexts_ = new FrameGate([this] { ShowTexts(); }, this);
  recordingMark_ = new QTimer(this);
  recordingMark_->setInterval(250);  // a new second shows within a quarter of one
  connect(recordingMark_, &QTimer::timeout, this, &TDataLoggerForm::ShowRecordingMark);

  // The settings: position, output folder, channels, time base and the cells' convention.
  const LoggerSettings settings = readLoggerSettings(settingsPath_);
  // The logger takes the settings first, and the controls are then filled from the logger, so both
  // start from the same values.
  logger_.ApplySettings(settings);
  // The journal list lives beside this settings file, under kJournalListPath's file name.
  logger_.SetJournalList(settingsPath_.parent_path() / kJournalListPath.filename());
  decimalComma_->setChecked(logger_.DecimalComma());
  ShowTrigger();
  // The window is fitted to the usable area of the screen at the saved position before it moves
  // there, so it is not restored larger than that screen.
  FitInside(UsableAreaAt(QPoint(settings.left, settings.top)));
  RestoreWindowPosition(*this, settings.left, settings.top);
  // The default position is the dashboard's own: a logger never moved opens beside it.
  if (settings.left != LoggerSettings{}.left || settings.top != LoggerSettings{}.top) {
    KeepPlacement(*this);
  }
  if (settings.initMax) setWindowState(windowState() | Qt::WindowMaximized);
  // The saved channel texts go into the boxes before FillSelectors, which keeps each box's shown
  // text when it reloads the lists.
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) {
    rows_[channel].selector->setEditText(
        QString::fromStdString(logger_.ChannelSelection()[channel]));
  }
  ShowOutputFileName();
  FillSelectors();
  timeBase_->setEditText(QString::fromStdString(logger_.TimeBase()));
  ShowSampleInterval();
  // This runs last, once messages_ exists, so each recovered file or error can be posted.
  RecoverCrashedRecordings();

  // Picking a time base from the list and finishing a typed one both end in TakeTimeBase.
  connect(timeBase_, &QComboBox::activated, this, [this] { TakeTimeBase(); });
  connect(timeBase_, &SelectorCombo::textTaken, this, [this] { TakeTimeBase(); });
  connect(start_, &QPushButton::clicked, this, &TDataLoggerForm::DL_Start_ButtonClick);
  connect(stop_, &QPushButton::clicked, this, &TDataLoggerForm::DL_Stop_ButtonClick);
}

QWidget* TDataLoggerForm::BuildControls() {
  auto* controls = new QWidget;
  controls->setObjectName(QStringLiteral("DataLoggerControls"));
  controls->setFixedSize(kClientWidth, kClientHeight - kRowsHeight);
  controls->setAutoFillBackground(true);
  setColours(controls, Qt::black, Qt::white);
  // The strip's controls sit on two lines: the time base, the buttons and the save box at y 20,
  // and the trigger and the marker note at y 56.
  auto* caption = addLabel(controls, QStringLiteral("TDivLabel"), QStringLiteral("T/Div (secs)"),
                           {8, 0, 120, 18});
  setColours(caption, Qt::black, Qt::red);
  timeBase_ = new SelectorCombo(controls);
  timeBase_->setObjectName(QStringLiteral("GrT_Sel_T_Combo"));
  timeBase_->setGeometry(8, 20, 100, 26);
  start_ = new QPushButton(QStringLiteral("Start"), controls);
  start_->setObjectName(QStringLiteral("DL_Start_Button"));
  start_->setGeometry(kGraphX + 200, 20, 75, 27);
  start_->setToolTip(QStringLiteral("Start logging (%1)")
                         .arg(QKeySequence(kStartLoggingKey).toString(QKeySequence::NativeText)));
  stop_ = new QPushButton(QStringLiteral("Stop"), controls);
  stop_->setObjectName(QStringLiteral("DL_Stop_Button"));
  stop_->setGeometry(kGraphX + 300, 20, 75, 27);
  stop_->setToolTip(QStringLiteral("Stop logging and save the file (%1)")
                        .arg(QKeySequence(kStopLoggingKey).toString(QKeySequence::NativeText)));
  saveToFile_ = new QCheckBox(QStringLiteral("Save To File"), controls);
  saveToFile_->setObjectName(QStringLiteral("SaveDataCB"));
  saveToFile_->setGeometry(kGraphX + 420, 20, 140, 27);
  saveToFile_->setChecked(true);
  setColours(saveToFile_, Qt::black, Qt::white);
  marker_ = new QPushButton(QStringLiteral("Marker"), controls);
  marker_->setObjectName(QStringLiteral("MarkerButton"));
  marker_->setGeometry(kGraphX + 576, 20, 75, 27);
  marker_->setToolTip(QStringLiteral("Mark this moment in the recording, with a note (%1)")
                          .arg(QKeySequence(kMarkerKey).toString(QKeySequence::NativeText)));
  marker_->setFocusPolicy(Qt::NoFocus);  // the note field takes the keys
  connect(marker_, &QPushButton::clicked, this, &TDataLoggerForm::DropMarkerClick);
  BuildTriggerControls(controls);
  markerNote_ = new MarkerNoteEdit(controls);
  markerNote_->setObjectName(QStringLiteral("MarkerNote"));
  markerNote_->setGeometry(kGraphX + 512, 56, kClientWidth - kGraphX - 520, 26);
  markerNote_->setVisible(false);
  markerNote_->setToolTip(
      QStringLiteral("Enter keeps the note; Escape keeps the marker without one"));
  // A tick box's square in grey, seen on the black also when it is empty.
  for (QCheckBox* box : {saveToFile_, triggerOn_, triggerRearm_}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0x50, 0x50, 0x50));
    box->setPalette(palette);
  }
  // Typed boxes as the desktop draws them: on the window's black an empty one would not show.
  for (QWidget* box :
       std::initializer_list<QWidget*>{triggerCondition_, triggerPre_, triggerPost_, markerNote_}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::PlaceholderText, Qt::gray);
    box->setPalette(palette);
  }
  connect(markerNote_, &MarkerNoteEdit::kept, this, &TDataLoggerForm::KeepMarkerNote);
  return controls;
}

// Builds the trigger line: the on box, the condition field, the two second spin boxes each limited
// to 0 to kMaxTriggerSeconds, and Re-arm. TakeTrigger reads these controls only at Start or when
// settings are written.
void TDataLoggerForm::BuildTriggerControls(QWidget* controls) {
  triggerOn_ = new QCheckBox(QStringLiteral("Start on trigger"), controls);
  triggerOn_->setObjectName(QStringLiteral("TriggerCB"));
  triggerOn_->setGeometry(8, 56, 132, 26);
  triggerOn_->setToolTip(
      QStringLiteral("Start arms the recording: it begins when the condition holds, with the "
                     "seconds before it, and goes on for the seconds after"));
  setColours(triggerOn_, Qt::black, Qt::white);
  triggerCondition_ = new QLineEdit(controls);
  triggerCondition_->setObjectName(QStringLiteral("TriggerCondition"));
  triggerCondition_->setGeometry(142, 56, 130, 26);
  triggerCondition_->setPlaceholderText(QStringLiteral("CTS>105"));
  triggerCondition_->setToolTip(
      QStringLiteral("CTS>105 above, Batt Volts*10<120 below, RPM>>3000 rising through, "
                     "RPM<<600 falling through, fault: a new current fault"));
  // The caption is a 56-pixel right-aligned label at `x`, with its spin box 60 pixels on. "Before"
  // at 276 puts its box at 336, and "After" at 406 puts its box at 466.
  const auto addSeconds = [controls](const QString& name, const QString& caption, int x) {
    QLabel* label = addLabel(controls, name + QStringLiteral("Label"), caption, {x, 56, 56, 26},
                             Qt::AlignRight | Qt::AlignVCenter);
    setColours(label, Qt::black, Qt::white);
    auto* box = new QSpinBox(controls);
    box->setObjectName(name);
    box->setGeometry(x + 60, 56, 70, 26);
    box->setRange(0, kMaxTriggerSeconds);
    box->setSuffix(QStringLiteral(" s"));
    return box;
  };
  triggerPre_ = addSeconds(QStringLiteral("TriggerPre"), QStringLiteral("Before"), 276);
  triggerPre_->setToolTip(QStringLiteral("Seconds kept from before the trigger"));
  triggerPost_ = addSeconds(QStringLiteral("TriggerPost"), QStringLiteral("After"), 406);
  triggerPost_->setToolTip(QStringLiteral("Seconds recorded after the trigger"));
  triggerRearm_ = new QCheckBox(QStringLiteral("Re-arm"), controls);
  triggerRearm_->setObjectName(QStringLiteral("TriggerRearmCB"));
  triggerRearm_->setGeometry(kGraphX + 420, 56, 80, 26);
  triggerRearm_->setToolTip(QStringLiteral("Arm again once a recording is done"));
  setColours(triggerRearm_, Qt::black, Qt::white);
}

// Close closes only this window, while Exit closes the dashboard and with it the program. The Log
// actions carry the same shortcut keys that the button tool tips name.
void TDataLoggerForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QAction* setPath = file->addAction(QStringLiteral("Set &Path"));
  setPath->setObjectName(QStringLiteral("SetPath1"));
  connect(setPath, &QAction::triggered, this, &TDataLoggerForm::SetPathClick);
  decimalComma_ = file->addAction(QStringLiteral("&Decimal Commas (; Between Cells)"));
  decimalComma_->setObjectName(QStringLiteral("DecimalComma1"));
  decimalComma_->setCheckable(true);
  decimalComma_->setToolTip(
      QStringLiteral("For a spreadsheet in a language that writes decimals with a comma: "
                     "0,452 instead of 0.452, and ; between cells instead of ,"));
  file->setToolTipsVisible(true);
  // The convention goes straight into the logger on each toggle. EnableChoices disables the action
  // while a recording runs.
  connect(decimalComma_, &QAction::toggled, this,
          [this](bool checked) { logger_.SetDecimalComma(checked); });
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("Close1"));
  connect(close, &QAction::triggered, this, &QWidget::close);
  QAction* exit = file->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("Exit1"));
  connect(exit, &QAction::triggered, &main_, &QWidget::close);

  QMenu* log = menuBar()->addMenu(QStringLiteral("&Log"));
  log->setObjectName(QStringLiteral("Log1"));
  QAction* start = log->addAction(QStringLiteral("&Start"));
  start->setObjectName(QStringLiteral("Start1"));
  start->setShortcut(kStartLoggingKey);
  connect(start, &QAction::triggered, this, &TDataLoggerForm::DL_Start_ButtonClick);
  QAction* stop = log->addAction(QStringLiteral("S&top"));
  stop->setObjectName(QStringLiteral("Stop1"));
  stop->setShortcut(kStopLoggingKey);
  connect(stop, &QAction::triggered, this, &TDataLoggerForm::DL_Stop_ButtonClick);
  QAction* marker = log->addAction(QStringLiteral("&Marker"));
  marker->setObjectName(QStringLiteral("Marker1"));
  marker->setShortcut(kMarkerKey);
  connect(marker, &QAction::triggered, this, &TDataLoggerForm::DropMarkerClick);
}

void TDataLoggerForm::FitInside(const QRect& usable) {
  FitWithin(*this, usable, FrameMargins(*this));
}

// Row `channel` starts at y = 8 + 120 × channel, so channel 0 is at 8 and channel 3 at 368. The
// row's object names count from 1.
void TDataLoggerForm::BuildRow(QWidget* area, std::size_t channel) {
  Row& row = rows_[channel];
  const int n = static_cast<int>(channel) + 1;
  const int y = 8 + static_cast<int>(channel) * kRowPitch;
  auto* caption = addLabel(area, QStringLiteral("Ch%1Label").arg(n),
                           QStringLiteral("Channel %1").arg(n), {8, y, 120, 18});
  setColours(caption, Qt::black, Qt::red);
  row.selector = new SelectorCombo(area);
  row.selector->setObjectName(QStringLiteral("Ch%1_Sel_Combo").arg(n));
  row.selector->setGeometry(8, y + 20, 124, 26);
  row.selector->setMaxVisibleItems(20);
  connect(row.selector, &QComboBox::activated, this, [this, channel] { TakeChannel(channel); });
  connect(row.selector, &SelectorCombo::textTaken, this, [this, channel] { TakeChannel(channel); });
  connect(row.selector, &QComboBox::editTextChanged, this,
          [this, channel] { MarkSelector(channel); });
  row.value = addLabel(area, QStringLiteral("Ch%1ValueLbl").arg(n), QStringLiteral("0"),
                       {8, y + 52, 124, 36});
  row.value->setFont(fontWithCellHeight(30));
  setColours(row.value, Qt::black, Qt::red);
  row.graph = new LoggerGraph(kChannelColours[channel], area);
  row.graph->setObjectName(QStringLiteral("PGraph%1").arg(n));
  row.graph->move(kGraphX, y);
  row.max = addLabel(area, QStringLiteral("MaxScaleLbl%1").arg(n), QStringLiteral("Max"),
                     {kGraphX - 44, y - 2, 40, 16}, Qt::AlignRight | Qt::AlignTop);
  row.min = addLabel(area, QStringLiteral("MinScaleLbl%1").arg(n), QStringLiteral("0"),
                     {kGraphX - 44, y + 86, 40, 16}, Qt::AlignRight | Qt::AlignBottom);
  // T4 at the graph's left edge ... T0 at its right edge.
  for (int k = 0; k < 5; ++k) {
    // Label T0 is centred on the graph's right edge, and each following label steps a quarter of
    // the graph's width to the left, so T4 lands on the left edge. Each label is 80 pixels wide,
    // starting 40 to the left of its x.
    const int x = kGraphX + GraphModel::kWidth - k * (GraphModel::kWidth / 4);
    QLabel* label =
        addLabel(area, QStringLiteral("T%1Lbl%2").arg(k).arg(n), QStringLiteral("T%1").arg(k),
                 {x - 40, y + 101, 80, 16}, Qt::AlignHCenter | Qt::AlignTop);
    row.times[static_cast<std::size_t>(k)] = label;
  }
}

// clear() empties each box's edit text as well, so the shown text is saved first and put back
// after the list is reloaded. The new items then get their marks from MarkChannels.
void TDataLoggerForm::FillSelectors() {
  const QStringList timeBases = {"1", "2", "5", "10", "15", "30", "60"};
  const QString shownTimeBase = timeBase_->currentText();
  timeBase_->clear();
  timeBase_->addItems(timeBases);
  timeBase_->setEditText(shownTimeBase);
  QStringList channels;
  for (const std::string& name : logger_.ChannelList()) channels << QString::fromStdString(name);
  for (Row& row : rows_) {
    const QString shown = row.selector->currentText();  // loading keeps the text shown
    row.selector->clear();
    row.selector->addItems(channels);
    row.selector->setEditText(shown);
  }
  MarkChannels();
}

// The channel list depends on the mode, so the selectors are reloaded.
void TDataLoggerForm::SetChannelMode(bool named) {
  logger_.SetChannelMode(named);
  FillSelectors();
}

// In every list, an entry for a channel that reads keeps the default colour and no tool tip. Any
// other entry turns grey and gets its warning as its tool tip.
void TDataLoggerForm::MarkChannels() {
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) {
    SelectorCombo* selector = rows_[channel].selector;
    const QString shown = selector->currentText();
    {
      // A change to the current entry's data puts that entry's text in the box: the typed
      // text is put back, and the box says nothing of it meanwhile.
      const QSignalBlocker quiet(selector);
      for (int i = 0; i < selector->count(); ++i) {
        const ChannelMark mark = MarkOf(selector->itemText(i).toStdString());
        const bool read = mark.source == ChannelSource::kRead;
        selector->setItemData(i, read ? QVariant() : QVariant(QBrush(Qt::gray)),
                              Qt::ForegroundRole);
        selector->setItemData(i, read ? QVariant() : QVariant(mark.warning), Qt::ToolTipRole);
      }
      selector->setEditText(shown);
    }
    MarkSelector(channel);
  }
}

// Three outcomes: a name the logger does not know is kUnknownName. A known name counts as kRead
// until the ECU has identified itself, and after that the session's profile and the display
// settings decide. kNotComputed also points to the MPGDial setting.
TDataLoggerForm::ChannelMark TDataLoggerForm::MarkOf(const std::string& name) const {
  const EcuSession& session = main_.session();
  const bool ecuNamed = !session.identityText().empty();  // until then, no layout to judge by
  const Channel channel(name);
  const ChannelSource source = !channel.Known() ? ChannelSource::kUnknownName
                               : ecuNamed
                                   ? channel.SourceFrom(session.profile(), main_.displaySettings())
                                   : ChannelSource::kRead;
  std::string warning = ChannelWarning(name, source, session.identityText());
  if (source == ChannelSource::kNotComputed) warning += " (MPGDial=MPG in bin/kelvodash.ini)";
  return {source, QString::fromStdString(warning)};
}

// The typed text is white for a channel that reads, red for an unknown name, and grey for any
// other source. The box's tool tip carries the warning.
void TDataLoggerForm::MarkSelector(std::size_t channel) {
  SelectorCombo* selector = rows_[channel].selector;
  const ChannelMark mark = MarkOf(selector->currentText().toStdString());
  QPalette palette = selector->lineEdit()->palette();
  // On the window's black: white for a channel that reads, as every other text there.
  palette.setColor(QPalette::Text, mark.source == ChannelSource::kRead          ? Qt::white
                                   : mark.source == ChannelSource::kUnknownName ? Qt::red
                                                                                : Qt::gray);
  selector->lineEdit()->setPalette(palette);
  selector->setToolTip(mark.warning);
}

void TDataLoggerForm::TakeChannel(std::size_t channel) {
  // The logger gets the box's current text, whether it was picked from the list or typed.
  logger_.SetChannel(channel, rows_[channel].selector->currentText().toStdString());
}

void TDataLoggerForm::TakeTimeBase() {
  // An unchanged text returns at once, so Start can call this every time without cost. A refused
  // text is replaced by the logger's current time base, and a message says why.
  const QString typed = timeBase_->currentText();
  if (typed.toStdString() == logger_.TimeBase()) return;
  if (!logger_.ApplyTimeBase(typed.toStdString())) {
    timeBase_->setEditText(QString::fromStdString(logger_.TimeBase()));
    messages_->post(
        QStringLiteral("'%1' is not a time base: a whole number of seconds from 1 to 3600")
            .arg(typed));
    return;
  }
  ShowSampleInterval();
}

void TDataLoggerForm::ShowSampleInterval() {
  // The timer takes the logger's interval for the current time base, and panel 0 shows it.
  timer_->setInterval(logger_.SampleInterval());
  statusBar_->setPanelText(0, QString::fromStdString(logger_.SampleIntervalPanel()));
}

// This is called with false once a recording starts and with true at Stop, so the channels, the
// time base, saving, the convention and the trigger stay fixed for a whole recording.
void TDataLoggerForm::EnableChoices(bool enabled) {
  for (Row& row : rows_) row.selector->setEnabled(enabled);
  timeBase_->setEnabled(enabled);
  saveToFile_->setEnabled(enabled);
  decimalComma_->setEnabled(enabled);  // a recording keeps one convention
  for (QWidget* trigger : std::initializer_list<QWidget*>{
           triggerOn_, triggerCondition_, triggerPre_, triggerPost_, triggerRearm_}) {
    trigger->setEnabled(enabled);
  }
}

void TDataLoggerForm::TakeTrigger() {
  // The values are given in the order on, condition, before, after, re-arm, the same order
  // ShowTrigger reads them back.
  logger_.SetTrigger({triggerOn_->isChecked(), triggerCondition_->text().toStdString(),
                      triggerPre_->value(), triggerPost_->value(), triggerRearm_->isChecked()});
}

void TDataLoggerForm::ShowTrigger() {
  const TriggerSettings& trigger = logger_.Trigger();
  triggerOn_->setChecked(trigger.on);
  triggerCondition_->setText(QString::fromStdString(trigger.condition));
  triggerPre_->setValue(trigger.preSeconds);
  triggerPost_->setValue(trigger.postSeconds);
  triggerRearm_->setChecked(trigger.rearm);
}

void TDataLoggerForm::DropMarkerClick() {
  // Before the new marker is dropped, a note still being typed is kept for the marker before it.
  KeepTypedNote();  // the next marker's turn
  const std::optional<std::size_t> index = logger_.DropMarker();
  if (!index) {
    statusBar_->showMessage(QStringLiteral("A marker needs a recording under way"), 3000);
    return;
  }
  // The marker's index and the time of the click are kept until its note is kept, and the note
  // field opens for it.
  pendingMarker_ = PendingMarker{*index, std::chrono::steady_clock::now()};
  markerNote_->clear();
  markerNote_->setVisible(true);
  if (isActiveWindow()) markerNote_->setFocus();  // never taken from the dashboard
}

void TDataLoggerForm::DropMarkerWithNote(const QString& note) {
  // The note is known at once here, so the capture is told at the current moment. Nothing happens
  // if no marker could be dropped.
  if (!logger_.DropMarker(note.toStdString())) return;
  if (markerCapture_) markerCapture_(note.toStdString(), std::chrono::steady_clock::now());
}

void TDataLoggerForm::KeepTypedNote() {
  if (pendingMarker_) KeepMarkerNote(markerNote_->text().trimmed());
}

// The pending marker is copied and cleared before anything else, so any later call for the same
// marker returns at the check above.
void TDataLoggerForm::KeepMarkerNote(const QString& note) {
  if (!pendingMarker_) return;
  const PendingMarker marker = *pendingMarker_;
  pendingMarker_.reset();
  logger_.NoteMarker(marker.index, note.toStdString());
  // The capture takes the marker at the moment of the key, now that its note is known.
  if (markerCapture_) markerCapture_(note.toStdString(), marker.at);
  markerNote_->clear();
  markerNote_->setVisible(false);
}

void TDataLoggerForm::DL_Start_ButtonClick() {
  // A second Start while logging is ignored.
  if (logger_.Logging()) return;
  // A text typed without Enter counts too: the boxes show what is recorded.
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) TakeChannel(channel);
  TakeTimeBase();
  logger_.SetSaveToFile(saveToFile_->isChecked());
  TakeTrigger();
  // A trigger is armed only when it is on and the recording is saved to a file. An unreadable
  // condition posts its error, and nothing starts. Otherwise `armed` stays empty.
  std::unique_ptr<RowFilter> armed;
  if (logger_.Trigger().on && logger_.SaveToFile()) {
    ArmedTriggerMade made = ArmTrigger(logger_.Trigger());
    if (!made.filter) {
      messages_->post(QString::fromStdString(made.error));
      return;
    }
    armed = std::move(made.filter);
  }
  const StartOutcome outcome =
      logger_.Start(LocalDateTimeText(std::time(nullptr)), std::move(armed));
  // When the logger does not start, the controls stay enabled and no timers run.
  if (!outcome.started) return;
  timer_->start(logger_.SampleInterval());
  EnableChoices(false);
  ShowOutputFileName();
  // The recording mark and its timer run only when a file is being written.
  if (logger_.SaveToFile()) {
    recordingSince_ = std::chrono::steady_clock::now();
    recordingMark_->start();
    ShowRecordingMark();
  }
  for (const std::string& message : outcome.messages) {
    messages_->post(QString::fromStdString(message));
  }
}

void TDataLoggerForm::DL_Stop_ButtonClick() {
  // The timer stops first, so no tick comes after the logger stops. The pending note is kept
  // before Stop, so it goes into the recording.
  timer_->stop();
  showTexts_->Flush();  // the last sample's labels, before the panel tells of the file
  KeepTypedNote();
  const bool wasLogging = logger_.Logging();
  // The saving text goes into panel 2 before Stop writes the file. StopOutcome's panel text then
  // replaces it.
  if (wasLogging && logger_.SaveToFile()) statusBar_->setPanelText(2, Text(kSavingText));
  ShowStop(logger_.Stop());
  EnableChoices(true);
  // This checks Logging again. Once no recording is under way, it stops the mark's timer and
  // clears the mark.
  ShowRecordingMark();
}

void TDataLoggerForm::ShowStop(const StopOutcome& outcome) {
  if (outcome.panelText) statusBar_->setPanelText(2, QString::fromStdString(*outcome.panelText));
  // The saved path and the folder link are shown only when a file was named and no error came
  // back.
  if (!outcome.file.empty() && !outcome.error) ShowSavedFile(outcome.file);
  if (outcome.error) messages_->post(QString::fromStdString(*outcome.error));
}

void TDataLoggerForm::ShowSavedFile(const std::filesystem::path& file) {
  const QString path = QString::fromStdString(file.string());
  // The label named Panel2 provides the font used to shorten the path, and it takes the full path
  // as its tool tip.
  QLabel* panel = statusBar_->findChild<QLabel*>(QStringLiteral("Panel2"));
  // The panel widens into the bar's free room for the whole path; a longer one gives way in
  // the middle, and the tool tip has it all.
  statusBar_->setPanelTextWidening(
      1, panel->fontMetrics().elidedText(path, Qt::ElideMiddle, kSavedPathWidth));
  panel->setToolTip(QStringLiteral("Saved as %1").arg(path));
  const QString folder = QString::fromStdString(file.parent_path().string());
  // The folder becomes a file URL with its characters encoded, used as the link's target.
  openFolder_->setText(QStringLiteral("<a href=\"%1\">Open folder</a>")
                           .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)));
  openFolder_->setToolTip(QStringLiteral("Open %1 in the file manager").arg(folder));
  openFolder_->setVisible(true);
}

void TDataLoggerForm::ShowOutputFileName() {
  statusBar_->setPanelTextWidening(1, QString::fromStdString(logger_.OutputFilePanel()));
  statusBar_->findChild<QLabel*>(QStringLiteral("Panel2"))
      ->setToolTip(QString::fromStdString(logger_.OutputFilePath().string()));
  // The folder link belongs to a file already saved, so it is hidden while the next file's name is
  // shown.
  openFolder_->setVisible(false);
}

void TDataLoggerForm::ShowRecordingMark() {
  // The mark shows only while a file is being written. Otherwise the router gets an empty text,
  // and the quarter-second timer stops.
  const bool recording = logger_.Logging() && logger_.SaveToFile();
  if (!recording) {
    recordingMark_->stop();
    main_.router().ShowRecordingMark(QString());
    return;
  }
  // The duration is cut to whole seconds, so 2.9 seconds since the start reads as 2.
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - recordingSince_);
  main_.router().ShowRecordingMark(QString::fromStdString(RecordingMarkText(elapsed)));
}

void TDataLoggerForm::LogTimer1Timer() {
  std::optional<TickTexts> texts =
      logger_.Tick(main_.session().values(), std::chrono::steady_clock::now(), separator_);
  // A tick that returns no texts leaves the graphs and labels unchanged.
  if (!texts) return;
  if (texts->message) messages_->post(QString::fromStdString(*texts->message));
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) {
    rows_[channel].graph->Show(logger_.Graph(channel));
  }
  // Texts not yet drawn are replaced by the newer tick's texts, so only the latest ones reach the
  // labels.
  textsToShow_ = std::move(texts);
  showTexts_->Request();
}

void TDataLoggerForm::ShowTexts() {
  // A flush with nothing pending does nothing. The texts are dropped once drawn.
  if (!textsToShow_) return;
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) {
    Row& row = rows_[channel];
    const ChannelLabels& labels = textsToShow_->channels[channel];
    ShowText(row.value, labels.value);
    ShowText(row.max, labels.max);
    ShowText(row.min, labels.min);
    for (std::size_t k = 0; k < row.times.size(); ++k)
      ShowText(row.times[k], textsToShow_->times[k]);
  }
  statusBar_->setPanelTextWidening(2, QString::fromStdString(textsToShow_->fileSize));
  textsToShow_.reset();
}

void TDataLoggerForm::SetPathClick() {
  // The chooser opens at the current output folder. Only a folder the user picks goes through
  // SetLogPath.
  folderChooser_->Choose(QString::fromStdString(logger_.OutputFilePath().parent_path().string()),
                         [this](const QString& folder) { SetLogPath(folder); });
}

void TDataLoggerForm::SetLogPath(const QString& folder) {
  logger_.SetLogPath(folder.toStdString());
  ShowOutputFileName();
}

void TDataLoggerForm::Present() {
  PresentBeside(*this, parentWidget());
}

void TDataLoggerForm::RecoverCrashedRecordings() {
  // Each recovered file and each error gets its own queued message box.
  const RecoveredJournals recovered = logger_.RecoverJournals();
  for (const std::filesystem::path& file : recovered.files) {
    messages_->post(
        QStringLiteral("A recording that was not saved when the program last ended has been "
                       "recovered to %1")
            .arg(QString::fromStdString(file.string())));
  }
  for (const std::string& error : recovered.errors) messages_->post(QString::fromStdString(error));
}

void TDataLoggerForm::WriteSettings() {
  // While recording, the controls are disabled and the logger already holds the trigger it started
  // with, so only an idle form copies them.
  if (!logger_.Logging()) TakeTrigger();  // as the controls show it, also without a Start
  LoggerSettings settings = logger_.CurrentSettings();
  const QPoint position = StoredWindowPosition(*this);
  settings.top = position.y();
  settings.left = position.x();
  settings.initMax = isMaximized();
  // A failed write shows a modal warning with the reason. The settings in memory are not changed.
  if (const std::optional<std::string> error = writeLoggerSettings(settings, settingsPath_)) {
    QMessageBox::warning(this, QApplication::applicationName(),
                         QStringLiteral("The logger's settings could not be saved.\n%1")
                             .arg(QString::fromStdString(*error)));
  }
}

void TDataLoggerForm::closeEvent(QCloseEvent* event) {
  // Closing only hides the window: logging goes on.
  WriteSettings();
  // The logging timer is not stopped here.
  event->accept();
}

void TDataLoggerForm::CloseWithProgram() {
  // Also a recording an earlier Stop could not write gets its last chance here.
  KeepTypedNote();
  timer_->stop();
  recordingMark_->stop();
  // Close is used rather than Stop. Both timers are stopped first, so neither fires into a closed
  // logger, and a failure shows as a modal warning before the settings are written.
  const StopOutcome outcome = logger_.Close();
  if (outcome.error) {
    QMessageBox::warning(this, QApplication::applicationName(),
                         QString::fromStdString(*outcome.error));
  }
  WriteSettings();
}

}  // namespace rizazovoz
