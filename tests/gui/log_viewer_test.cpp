// The log viewer as a user works it: a file opened in the background, the cursor moved by the
// mouse and read off every lane, zoom and pan by wheel and keys, a second file laid over, a
// bad file told, and the view and a stretch exported.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "gui_test_support.h"
#include "log_viewer_form.h"
#include "logview/log_reader.h"

namespace rizazovoz {
namespace {

class LogViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rizazovoz-viewer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A log of `rows` rows every 40 ms: RPM counts up by 10, MAP is 30 but 99 in row 500.
  QString Log(const char* name, int rows, int rpmStart = 800) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << "Ostrand log file\r\nTime,13/12/26 09:00:00\r\nElapsed Time (ms),RPM,MAP\r\n";
    for (int row = 1; row <= rows; ++row) {
      out << row * 40 << ',' << rpmStart + 10 * row << ',' << (row == 500 ? 99 : 30) << "\r\n";
    }
    return QString::fromStdString((folder_ / name).string());
  }
  void OpenAndWait(const QString& path, bool second = false) {
    form_.Open(path, second);
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return !form_.loading() && !form_.infoText().startsWith("Opening"); }));
    QApplication::processEvents();
  }
  const LanePicture& Lane(int i) {
    return form_.lanes().picture().lanes.at(static_cast<std::size_t>(i));
  }

  QApplication& app_ = guitest::TestApplication();
  std::filesystem::path folder_;
  TLogViewerForm form_;
};

TEST_F(LogViewer, OpensAFileAndReadsEveryLaneAtTheCursor) {
  OpenAndWait(Log("drive.csv", 1000));
  EXPECT_EQ(form_.windowTitle(), "Log Viewer - drive.csv");
  EXPECT_EQ(form_.infoText(), "drive.csv: 1000 rows");
  ASSERT_EQ(form_.lanes().picture().lanes.size(), 2u);
  EXPECT_EQ(Lane(0).name, "RPM");
  EXPECT_EQ(Lane(1).high, 99);  // the range holds the blip
  EXPECT_DOUBLE_EQ(form_.from(), 0.04);
  EXPECT_DOUBLE_EQ(form_.to(), 40.0);

  // A click puts the cursor there; each lane reads its value at the nearest row.
  LogLanesView& lanes = form_.lanes();
  const int x = static_cast<int>(std::lround(lanes.XOf(20.0)));
  QTest::mouseClick(&lanes, Qt::LeftButton, {}, QPoint(x, 30));
  ASSERT_TRUE(lanes.picture().cursor.has_value());
  const std::size_t row = form_.first()->NearestRow(*lanes.picture().cursor);
  EXPECT_NEAR(*lanes.picture().cursor, 20.0, 40.0 / lanes.PlotWidth());
  EXPECT_TRUE(Lane(0).reading.startsWith(QStringLiteral("A %1 ").arg(800 + 10 * (row + 1))))
      << Lane(0).reading.toStdString();
  // The second cursor, 4 s later, gives the change and the rate: 100 rows of +10 in 4 s.
  form_.PlaceCursor(*lanes.picture().cursor + 4.0, true);
  EXPECT_TRUE(Lane(0).reading.contains("change 1000, 250/s")) << Lane(0).reading.toStdString();
  // Between them: the least, greatest and mean value of each lane, the blip of MAP included.
  form_.PlaceCursor(19.0, false);
  form_.PlaceCursor(21.0, true);
  EXPECT_TRUE(Lane(0).reading.contains("min 5550 max 6050 mean 5800.0"))
      << Lane(0).reading.toStdString();
  EXPECT_TRUE(Lane(1).reading.contains("min 30 max 99 mean 31.4")) << Lane(1).reading.toStdString();

  // The blip in row 500 (20 s) stays drawn when the whole file fits a few pixels.
  lanes.resize(60, lanes.height());
  QApplication::processEvents();
  float highest = 0;
  for (const PixelColumn& c : Lane(1).first) {
    if (c.rows) highest = std::max(highest, c.extremes.max);
  }
  EXPECT_EQ(highest, 99);
}

TEST_F(LogViewer, ZoomsPansAndFitsByMouseAndKeys) {
  OpenAndWait(Log("drive.csv", 1000));
  LogLanesView& lanes = form_.lanes();
  const QPointF middle(lanes.XOf(20.0), 30);
  QWheelEvent wheel(middle, lanes.mapToGlobal(middle), {}, QPoint(0, 240), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&lanes, &wheel);
  EXPECT_NEAR(form_.to() - form_.from(), (40.0 - 0.04) * 0.64, 1e-9);  // two steps in
  EXPECT_NEAR(lanes.SecondsAt(middle.x()), 20.0, 1e-9);                // around the mouse
  const double span = form_.to() - form_.from();
  QTest::keyClick(&lanes, Qt::Key_Right);
  EXPECT_NEAR(form_.to() - form_.from(), span, 1e-9);
  EXPECT_NEAR(lanes.SecondsAt(middle.x()), 20.0 + span / 10, 1e-9);
  // A rubber band with Shift zooms to what it spans.
  QTest::mousePress(&lanes, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 30));
  QTest::mouseMove(&lanes, QPoint(150, 30));
  const double bandFrom = lanes.SecondsAt(100), bandTo = lanes.SecondsAt(150);
  QTest::mouseRelease(&lanes, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 30));
  EXPECT_NEAR(form_.from(), bandFrom, 1e-9);
  EXPECT_NEAR(form_.to(), bandTo, 1e-9);
  QTest::keyClick(&lanes, Qt::Key_Home);
  EXPECT_DOUBLE_EQ(form_.to(), 40.0);
}

// The markers file beside a log draws its markers with their notes; N and Shift+N move
// cursor A from marker to marker, the view following one outside it.
TEST_F(LogViewer, DrawsTheMarkersBesideALogAndJumpsBetweenThem) {
  const QString log = Log("drive.csv", 1000);
  std::ofstream(folder_ / "drive.csv.markers", std::ios::binary)
      << "Elapsed Time (ms),Note\r\n2000,\r\n20000,\"hesitated\"\r\n36000,\"stalled\"\r\n";
  OpenAndWait(log);
  EXPECT_EQ(form_.infoText(), "drive.csv: 1000 rows, 3 markers (N)");
  LogLanesView& lanes = form_.lanes();
  const std::vector<MarkerPicture>& markers = lanes.picture().markers;
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_DOUBLE_EQ(markers[1].seconds, 20.0);
  EXPECT_EQ(markers[1].note, "hesitated");

  // Drawn: the marker's colour down the lane at its time, and its note.
  lanes.resize(800, 300);
  QApplication::processEvents();
  const QImage image = lanes.grab().toImage();
  const int x = static_cast<int>(std::lround(lanes.XOf(20.0)));
  int marked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int dx = -1; dx <= 1; ++dx)
      marked += image.pixelColor(x + dx, y) == QColor(0x60, 0xFF, 0x60);
  }
  EXPECT_GT(marked, 20) << "a line at the marker";

  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  QTest::keyClick(&lanes, Qt::Key_N);
  EXPECT_EQ(lanes.picture().cursor, 2.0);
  QTest::keyClick(&lanes, Qt::Key_N);
  EXPECT_EQ(lanes.picture().cursor, 20.0);
  form_.ShowRange(5.0, 10.0);
  QTest::keyClick(&lanes, Qt::Key_N);
  EXPECT_EQ(lanes.picture().cursor, 36.0);
  EXPECT_DOUBLE_EQ(form_.from(), 33.5) << "the view centred on it, its span kept";
  EXPECT_DOUBLE_EQ(form_.to(), 38.5);
  QTest::keyClick(&lanes, Qt::Key_N);
  EXPECT_EQ(lanes.picture().cursor, 36.0) << "no marker after the last";
  QTest::keyClick(&lanes, Qt::Key_N, Qt::ShiftModifier);
  EXPECT_EQ(lanes.picture().cursor, 20.0);
}

TEST_F(LogViewer, LaysASecondFileOverTheFirstAndShiftsIt) {
  OpenAndWait(Log("before.csv", 1000));
  OpenAndWait(Log("after.csv", 500, 20000), true);
  EXPECT_TRUE(form_.infoText().contains("second after.csv: 500 rows"));
  EXPECT_EQ(form_.windowTitle(), "Log Viewer - before.csv and after.csv");
  ASSERT_FALSE(Lane(0).second.empty());
  EXPECT_EQ(Lane(0).low, 810);  // both files' range
  EXPECT_EQ(Lane(0).high, 25000);
  form_.PlaceCursor(10.0, false);
  EXPECT_TRUE(Lane(0).reading.contains("second 22500")) << Lane(0).reading.toStdString();
  form_.SetSecondOffset(2.0);  // drawn 2 s later: at 10 s it shows its 8 s
  EXPECT_TRUE(Lane(0).reading.contains("second 22000")) << Lane(0).reading.toStdString();
}

TEST_F(LogViewer, TellsWhatIsWrongWithAFile) {
  std::ofstream(folder_ / "notes.csv") << "shopping list\n";
  OpenAndWait(QString::fromStdString((folder_ / "notes.csv").string()));
  EXPECT_EQ(form_.infoText().toStdString(), "Cannot open " + (folder_ / "notes.csv").string() +
                                                ": its first line is not \"Ostrand log file\"");
  EXPECT_EQ(form_.first(), nullptr);
  {
    std::ofstream out(folder_ / "torn.csv", std::ios::binary);
    out << "Ostrand log file\r\nTime,x\r\nElapsed Time (ms),RPM\r\n40,800\r\n80,8";
  }
  OpenAndWait(QString::fromStdString((folder_ / "torn.csv").string()));
  EXPECT_EQ(form_.infoText(),
            "torn.csv: 1 rows, 1 line skipped (first: line 5): 1 cut short at "
            "the end of the file");
}

TEST_F(LogViewer, CancelsALoadAndExportsTheViewAndAStretch) {
  const QString big = Log("big.csv", 400000);
  form_.Open(big);
  form_.CancelLoading();
  ASSERT_TRUE(guitest::WaitFor(
      [&] { return !form_.loading() && !form_.infoText().startsWith("Opening"); }));
  QApplication::processEvents();
  EXPECT_EQ(form_.first(), nullptr);
  EXPECT_EQ(form_.infoText(), "big.csv: opening cancelled");

  OpenAndWait(Log("drive.csv", 1000));
  form_.PlaceCursor(1.0, false);
  form_.PlaceCursor(2.0, true);
  const QString csv = QString::fromStdString((folder_ / "part.csv").string());
  form_.ExportCsv(csv);
  ASSERT_TRUE(guitest::WaitFor([&] { return form_.infoText().contains("written to"); }));
  const LogRead part = ReadLogFile(csv.toStdString());
  ASSERT_EQ(part.error, "");
  EXPECT_EQ(part.table.elapsedMs.front(), 1000);
  EXPECT_EQ(part.table.elapsedMs.back(), 2000);
  const QString png = QString::fromStdString((folder_ / "view.png").string());
  form_.ExportPng(png);
  ASSERT_TRUE(guitest::WaitFor([&] { return form_.infoText().contains("View written to"); }));
  EXPECT_EQ(QImage(png).size(), form_.lanes().size());
}

}  // namespace
}  // namespace rizazovoz
