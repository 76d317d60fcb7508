// The workshop report: the dialog on the simulated ECU writes the PDF and its HTML copy, and
// the PDF reads back, through pdftotext, with the fault texts in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui_test_support.h"
#include "program_windows.h"
#include "report_pdf.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so the
// searches that follow fail instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own for the files written, removed with it.
struct ScratchFolder {
  // mkdtemp fills in the X's of the pattern in place; if it fails, path stays empty and the files
  // written below land relative to the working directory.
  ScratchFolder() {
    char pattern[] = "/tmp/rizazovoz-report-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the folder is already gone
    // or was never made.
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// pdftotext's reading of the PDF, or nothing when the tool is not installed.
std::optional<std::string> PdfText(const std::filesystem::path& pdf) {
  // Asks the shell whether pdftotext is on the PATH; a nonzero exit gives nullopt, so the caller
  // skips the test instead of failing it.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
  // The text file sits beside the PDF in the scratch folder, so it is removed with it.
  const std::filesystem::path text = pdf.string() + ".txt";
  // Single quotes keep paths with spaces as one shell argument each.
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
  // A failed conversion gives an empty string rather than nullopt, so the test still runs and each
  // expected text is reported missing.
  if (std::system(command.c_str()) != 0) return std::string();
  return ReadFile(text);
}

// Builds the session by hand, without a device, and checks the report's PDF bytes only.
TEST(WorkshopReportPdf, ReadsBackWithTheFaultTextsAndTheVerdicts) {
  guitest::TestApplication();
  LiveValues values;
  // Two bits are set, one in the first and one in the third flag byte; the checks below expect two
  // fault codes with their texts.
  values.faultFlags = {0x01, 0, 0x02, 0, 0};
  WorkshopSession session;
  session.dateTime = "13 December 2026, 10:15";
  session.vehicleNotes = "Hatchback AB12 CDE";
  TakeEcuState(session, "1103", EcuClass::kFull, values, DisplaySettings{}, '.');
  // The test expects this recording, with samples -1, 0.5 and 2, to be judged "cannot be judged".
  TestRecording fan{6, 0, 1.0, {TestSample{-1}, TestSample{0.5}, TestSample{2}}};
  session.actuatorTests.push_back(JudgedTestOf(fan, SignalsOf("1103")));

  ScratchFolder folder;
  const std::filesystem::path pdf = folder.path / "report.pdf";
  const QByteArray bytes = WorkshopReportPdf(session);
  ASSERT_TRUE(bytes.startsWith("%PDF"));
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // pdftotext reads them.
  std::ofstream(pdf, std::ios::binary).write(bytes.constData(), bytes.size());
  const std::optional<std::string> text = PdfText(pdf);
  if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF is not read back";
  for (const char* expected :
       {"Workshop Report", "13 December 2026, 10:15", "Hatchback AB12 CDE", "Code 13",
        "Lambda Sensor Bank 1", "Code 14", "Water Temperature Sensor signal High",
        "Radiator Fan Control: cannot be judged"}) {
    // On failure the message shows the missing text and the whole extracted text.
    EXPECT_NE(text->find(expected), std::string::npos) << expected << " in\n" << *text;
  }
}

// Runs the dialog end to end on the simulated ECU, reached through the File menu.
TEST(WorkshopReportDialog, WritesThePdfAndItsHtmlCopyFromFileMenu) {
  guitest::TestApplication();
  SimulatedDeviceLibrary sim{"1103"};
  guitest::RecordingDevices devices{sim};
  guitest::TempSettingsFile settings;
  ProgramWindows windows(devices, ProgramWindowsSetup{settings.path(), {}, {}});
  TDashBoardForm& main = windows.dashboard();
  main.show();
  main.Connect1Click();
  // Waits until a live engine speed above zero arrives, which shows the ECU is answering.
  ASSERT_TRUE(guitest::WaitFor([&] { return main.session().values().engineSpeed > 0; }));
  // A short recording, whose four graphs go into the report.
  ScratchFolder folder;
  TDataLoggerForm& logger = windows.dataLogger();
  // Recordings go into the scratch folder, so they are removed with it.
  logger.SetLogPath(QString::fromStdString(folder.path.string()));
  logger.findChild<QPushButton*>(QStringLiteral("DL_Start_Button"))->click();
  // At least three samples are taken before stopping, so the graphs have data to draw.
  ASSERT_TRUE(guitest::WaitFor([&] { return logger.logger().SampleCount() >= 3; }));
  logger.findChild<QPushButton*>(QStringLiteral("DL_Stop_Button"))->click();

  QAction* item = main.findChild<QAction*>(QStringLiteral("WorkshopReport1"));
  ASSERT_NE(item, nullptr);
  // The ampersand marks the menu's keyboard mnemonic.
  EXPECT_EQ(item->text(), "&Workshop Report...");
  item->trigger();
  TWorkshopReportForm& form = windows.workshopReport();
  EXPECT_TRUE(form.isVisible());
  // The HTML copy is expected beside it under the same stem, as car.html.
  const std::filesystem::path pdf = folder.path / "car.pdf";
  form.findChild<QPlainTextEdit*>(QStringLiteral("VehicleNotes"))->setPlainText("Estate XY34 ZZZ");
  form.findChild<QPlainTextEdit*>(QStringLiteral("TechnicianNotes"))
      ->setPlainText("Checked the idle.");
  form.findChild<QLineEdit*>(QStringLiteral("ReportFileEdit"))
      ->setText(QString::fromStdString(pdf.string()));
  form.findChild<QPushButton*>(QStringLiteral("WriteBtn"))->click();
  QLabel* outcome = form.findChild<QLabel*>(QStringLiteral("OutcomeLabel"));
  // Waits on the outcome label instead of checking it at once; on timeout the label's text is
  // printed.
  ASSERT_TRUE(guitest::WaitFor([&] { return outcome->text().startsWith("Written: "); }))
      << outcome->text().toStdString();

  EXPECT_TRUE(ReadFile(pdf).starts_with("%PDF"));
  const std::string html = ReadFile(folder.path / "car.html");
  for (const char* expected :
       {"<tr><th>ECU identity</th><td>1103</td></tr>", "Estate XY34 ZZZ", "Checked the idle.",
        "<h2>Live values</h2>", "<h3>Present now</h3>", "<h2>Recorded graphs</h2>"}) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  }
  // A name that cannot be written is said so, and the dialog stays usable.
  form.findChild<QLineEdit*>(QStringLiteral("ReportFileEdit"))
      ->setText(QString::fromStdString((folder.path / "no" / "such.pdf").string()));
  // The answerer is set up before the click, so the message box that the failed write raises gets
  // answered and recorded.
  guitest::BoxAnswerer answer(QMessageBox::Ok);
  form.findChild<QPushButton*>(QStringLiteral("WriteBtn"))->click();
  ASSERT_TRUE(guitest::WaitFor([&] { return !answer.boxes().empty(); }));
  EXPECT_TRUE(answer.boxes().front().text.startsWith("Cannot write "))
      << answer.boxes().front().text.toStdString();
  // After the failure the write button must still be enabled, so that a second attempt is
  // possible.
  EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("WriteBtn"))->isEnabled());
}

}  // namespace
}  // namespace rizazovoz
