/*
 * Builds the workshop report dialog and writes the report. WriteBtnClick gathers a WorkshopSession
 * from the notes, the dashboard's ECU session, the actuator tests judged so far and the logger's
 * graphs. It lays out the PDF and the HTML on the GUI thread, then gives the bytes to a worker
 * thread that writes both files. The worker posts its outcome back through qApp, and a QPointer
 * drops that outcome if the dialog is gone. Both the next write and the destructor join the
 * previous thread first.
 */
#include "workshop_report_form.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <utility>

#include "actuator_form.h"
#include "dashboard_form.h"
#include "data_logger_form.h"
#include "report_pdf.h"
#include "text/decimal_separator.h"

namespace rizazovoz {
namespace {

QLabel* AddLabel(QWidget* parent, const QString& text, QRect geometry) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

QString DefaultFileName() {
  // The name lies in the working directory and is stamped to the minute as yyyyMMdd-HHmm, so two
  // writes in the same minute propose the same name.
  return QDir::current().filePath(
      QStringLiteral("workshop-report-%1.pdf")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
}

// The HTML copy lies beside the PDF, by the same name.
QString HtmlCopyOf(const QString& pdfPath) {
  QString base = pdfPath;
  // Only a trailing .pdf, in any letter case, is dropped: report.PDF gives report.html, and
  // notes.txt gives notes.txt.html.
  if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) base.chop(4);
  return base + QStringLiteral(".html");
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Each of the three failures (open, short write, flush) returns one message naming the path and
  // Qt's reason; an empty string means success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
  }
  return {};
}

// The logger's four graphs, as they stand, when something has been recorded.
std::vector<PlotSeries> LoggerGraphs(const DataLogger& logger) {
  std::vector<PlotSeries> graphs;
  if (logger.SampleCount() == 0) return graphs;
  // SampleInterval is read as milliseconds: an interval of 100 gives a step of 0.1 s.
  const double step = logger.SampleInterval() / 1000.0;
  for (std::size_t channel = 0; channel < kLoggerChannels; ++channel) {
    PlotSeries series{logger.ChannelSelection()[channel], {}, {}};
    const auto trace = logger.Graph(channel).Trace(kChannelColours[channel]);
    for (std::size_t i = 0; i < trace.size(); ++i) {
      // Times count back from now in negative seconds. With 50 samples at 0.1 s, sample 0 falls at
      // -5.0 and the last at -0.1.
      const double seconds = (static_cast<double>(i) - static_cast<double>(trace.size())) * step;
      // Empty entries in the trace are skipped, which leaves gaps rather than zeros.
      if (trace[i]) series.points.emplace_back(seconds, *trace[i]);
    }
    // A channel with no points at all is left out.
    if (!series.points.empty()) graphs.push_back(std::move(series));
  }
  return graphs;
}

}  // namespace

TWorkshopReportForm::TWorkshopReportForm(TDashBoardForm& main, const TActuatorForm& actuators,
                                         const TDataLoggerForm& logger, QWidget* parent)
    : OptionDialog("WorkshopReportForm", QStringLiteral("Workshop Report"), 440, 380, parent),
      main_(main),
      actuators_(actuators),
      logger_(logger) {
  AddLabel(this, QStringLiteral("Vehicle (make, model, registration, mileage):"), {12, 8, 416, 18});
  vehicle_ = new QPlainTextEdit(this);
  vehicle_->setObjectName(QStringLiteral("VehicleNotes"));
  vehicle_->setGeometry(12, 28, 416, 60);
  AddLabel(this, QStringLiteral("Technician's notes (what was found and done):"),
           {12, 96, 416, 18});
  technician_ = new QPlainTextEdit(this);
  technician_->setObjectName(QStringLiteral("TechnicianNotes"));
  technician_->setGeometry(12, 116, 416, 110);
  AddLabel(this, QStringLiteral("PDF file (an HTML copy is written beside it):"),
           {12, 234, 416, 18});
  fileName_ = new QLineEdit(DefaultFileName(), this);
  fileName_->setObjectName(QStringLiteral("ReportFileEdit"));
  fileName_->setGeometry(12, 254, 330, 24);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("BrowseBtn"));
  browse->setGeometry(350, 254, 78, 24);
  outcome_ = new QLabel(this);
  outcome_->setObjectName(QStringLiteral("OutcomeLabel"));
  outcome_->setGeometry(12, 284, 416, 48);
  outcome_->setWordWrap(true);
  write_ = new QPushButton(QStringLiteral("Write Report"), this);
  write_->setObjectName(QStringLiteral("WriteBtn"));
  write_->setGeometry(234, 342, 110, 28);
  write_->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("CloseBtn"));
  close->setGeometry(352, 342, 76, 28);
  connect(browse, &QPushButton::clicked, this, &TWorkshopReportForm::BrowseBtnClick);
  connect(write_, &QPushButton::clicked, this, &TWorkshopReportForm::WriteBtnClick);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

TWorkshopReportForm::~TWorkshopReportForm() {
  // A std::thread destroyed while still joinable calls std::terminate, so a write still under way
  // is waited for here.
  if (writer_.joinable()) writer_.join();
}

WorkshopSession TWorkshopReportForm::Session(const std::string& dateTime) const {
  WorkshopSession session;
  session.dateTime = dateTime;
  session.technicianNotes = technician_->toPlainText().toStdString();
  session.vehicleNotes = vehicle_->toPlainText().toStdString();
  const EcuSession& ecu = main_.session();
  const std::string& identity = ecu.identityText();
  // With an empty identity, the interface line and the ECU state keep their defaults; the notes,
  // tests and graphs are filled in either way.
  if (!identity.empty()) {
    session.interfaceName = "RUZ Interface at " + ecu.baudRateText() + " baud";
    TakeEcuState(session, identity, ecu.supervisor().ecuClass(), ecu.values(),
                 main_.displaySettings(), decimalSeparatorFromLocale());
  }
  session.actuatorTests = actuators_.judgedTests();
  session.recordedGraphs = LoggerGraphs(logger_.logger());
  return session;
}

void TWorkshopReportForm::BrowseBtnClick() {
  const QString chosen = QFileDialog::getSaveFileName(
      this, QStringLiteral("Workshop Report"), fileName_->text(), QStringLiteral("PDF (*.pdf)"));
  // A cancelled file dialog returns an empty string, and the typed name is kept.
  if (!chosen.isEmpty()) fileName_->setText(chosen);
}

void TWorkshopReportForm::WriteBtnClick() {
  const QString pdfPath = fileName_->text().trimmed();
  if (pdfPath.isEmpty()) {
    ShowError(QStringLiteral("Give the report a file name."));
    return;
  }
  if (writer_.joinable()) writer_.join();  // the last one is written: it took a moment
  const WorkshopSession session = Session(
      QDateTime::currentDateTime().toString(QStringLiteral("d MMMM yyyy, HH:mm")).toStdString());
  // Laid out here, where the fonts are; only the writing waits on the disk.
  QByteArray pdf = WorkshopReportPdf(session);
  QByteArray html = QByteArray::fromStdString(WorkshopReportHtml(session));
  const QString htmlPath = HtmlCopyOf(pdfPath);
  // The button stays disabled until Written runs, so a second click cannot start during this
  // write.
  write_->setEnabled(false);
  outcome_->setText(QStringLiteral("Writing %1...").arg(pdfPath));
  // The QPointer becomes null if the dialog is destroyed before the queued call runs, and the
  // result is then dropped.
  QPointer<TWorkshopReportForm> self(this);
  writer_ = std::thread([self, pdfPath, htmlPath, pdf = std::move(pdf), html = std::move(html)] {
    QString error = WriteFile(pdfPath, pdf);
    // The HTML copy is written only if the PDF was; the first error is the one reported.
    if (error.isEmpty()) error = WriteFile(htmlPath, html);
    const QString message =
        error.isEmpty() ? QStringLiteral("Written: %1 and its HTML copy %2").arg(pdfPath, htmlPath)
                        : error;
    // The call is queued on qApp so that Written runs on the GUI thread, where widgets may be
    // touched.
    QMetaObject::invokeMethod(
        qApp,
        [self, message, failed = !error.isEmpty()] {
          if (self) self->Written(message, failed);
        },
        Qt::QueuedConnection);
  });
}

void TWorkshopReportForm::Written(const QString& message, bool failed) {
  write_->setEnabled(true);
  // On failure the label is cleared and the message goes to ShowError instead.
  outcome_->setText(failed ? QString() : message);
  if (failed) ShowError(message);
}

}  // namespace rizazovoz
