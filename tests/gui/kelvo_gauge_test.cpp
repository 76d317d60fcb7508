#include "kelvo_gauge.h"

#include <gtest/gtest.h>

#include <functional>

#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>

#include "font_cells.h"
#include "gui_test_support.h"

namespace rizazovoz {
namespace {

class KelvoGaugeWidget : public ::testing::Test {
 protected:
  void SetUp() override { guitest::TestApplication(); }

  // The dashboard's large dial: 255 pixels, no border.
  static void MakeLargeDial(TKelvoGauge& gauge) {
    gauge.resize(255, 255);
    gauge.model().SetBorderStyle(TFormBorderStyle::bsNone);
  }
};

bool IsBlack(QRgb c) { return qRed(c) < 24 && qGreen(c) < 24 && qBlue(c) < 24; }
// Red core, yellow body or a blend of the two: full red, no blue.
bool IsNeedle(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }

TEST_F(KelvoGaugeWidget, NewDialHasTheDefaultPropertiesAndPicture) {
  TKelvoGauge gauge;
  EXPECT_EQ(gauge.size(), QSize(120, 120));
  const GaugeProperties& p = gauge.properties();
  EXPECT_EQ(p.kind, TKelvoGaugeKind::rgk270);
  EXPECT_EQ(p.maxValue, 255);
  EXPECT_EQ(p.nTicks, 11);
  EXPECT_EQ(gauge.picture().size(), QSize(120, 120));
  EXPECT_TRUE(gauge.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(KelvoGaugeWidget, PictureShowsRimFaceNeedleAndReadout) {
  TKelvoGauge gauge;
  MakeLargeDial(gauge);
  const QImage atZero = gauge.picture();
  EXPECT_EQ(QColor(atZero.pixel(127, 1)), QColor(0x80, 0x80, 0x80)) << "rim on the edge";
  EXPECT_TRUE(IsBlack(atZero.pixel(127, 70))) << "face above the centre";
  EXPECT_EQ(QColor(atZero.pixel(95, 175)), QColor(0xC0, 0xC0, 0xC0)) << "read-out box";
  // The needle at 0 % points along the first tick, to the lower left.
  EXPECT_TRUE(IsNeedle(atZero.pixel(80, 174)));

  gauge.SetProgress(128);  // 50 %: straight up
  const QImage atHalf = gauge.picture();
  EXPECT_TRUE(IsNeedle(atHalf.pixel(127, 70)));
  EXPECT_TRUE(IsBlack(atHalf.pixel(80, 174)));
}

TEST_F(KelvoGaugeWidget, ComposesOnlyWhenTheWholePercentageChanges) {
  TKelvoGauge gauge;
  MakeLargeDial(gauge);
  ASSERT_FALSE(gauge.SetMaxValue(8000));
  gauge.SetProgress(4000);
  const int composed = gauge.composeCount();
  const QImage at4000 = gauge.picture();

  gauge.SetProgress(4040);  // still 50 %
  EXPECT_EQ(gauge.composeCount(), composed);
  EXPECT_EQ(gauge.properties().progress, 4040);
  EXPECT_EQ(gauge.picture(), at4000) << "the digits keep showing 4000";

  gauge.SetProgress(4080);  // 51 %
  EXPECT_EQ(gauge.composeCount(), composed + 1);
  EXPECT_NE(gauge.picture(), at4000);

  gauge.model().AddProgress(0);
  EXPECT_EQ(gauge.composeCount(), composed + 2);
  gauge.SetGTitle(QStringLiteral("RPM"));
  gauge.SetGTitle(QStringLiteral("RPM"));
  EXPECT_EQ(gauge.composeCount(), composed + 3);
}

// The face is kept between values: whatever changes, the picture is the one drawn afresh.
TEST_F(KelvoGaugeWidget, TheKeptFaceNeverShowsAnOldTitleOrTicks) {
  TKelvoGauge gauge;
  gauge.resize(255, 255);
  (void)gauge.SetMaxValue(8000);
  const auto step = [&](const char* what, const std::function<void()>& change) {
    SCOPED_TRACE(what);
    change();
    EXPECT_EQ(gauge.picture(), gauge.render());
  };
  step("a value", [&] { gauge.SetProgress(2500); });
  step("another value", [&] { gauge.SetProgress(6100); });
  step("the title", [&] { gauge.SetGTitle(QStringLiteral("KPH")); });
  step("the ticks", [&] { gauge.SetnTicks(13); });
  step("the border", [&] { gauge.model().SetBorderStyle(TFormBorderStyle::bsNone); });
  step("a value again", [&] { gauge.SetProgress(10); });
}

// Counts the paint events a widget gets and the area they cover.
class PaintWatcher final : public QObject {
 public:
  explicit PaintWatcher(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
      painted += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
};

// A new value is drawn again only where the needle and the read-out were or are: the
// picture is still the one drawn afresh, and a numeral over the scale is left alone.
TEST_F(KelvoGaugeWidget, ANewValueRedrawsOnlyTheNeedleAndTheReadOut) {
  QWidget window;
  window.resize(300, 300);
  TKelvoGauge gauge(&window);
  MakeLargeDial(gauge);
  (void)gauge.SetMaxValue(100);
  for (int value : {3, 17, 50, 51, 88, 100, 99, 12, 0, 64}) {
    SCOPED_TRACE(value);
    gauge.SetProgress(value);
    EXPECT_EQ(gauge.picture(), gauge.render());
  }

  // Digits wider than the read-out's box, growing and shrinking.
  ASSERT_FALSE(gauge.SetMaxValue(99'999'999));
  for (int value : {5'000'000, 99'999'999, 7, 12'345'678, 0}) {
    SCOPED_TRACE(value);
    gauge.SetProgress(value);
    EXPECT_EQ(gauge.picture(), gauge.render());
  }
  (void)gauge.SetMaxValue(100);
  gauge.SetProgress(50);  // straight up
  QLabel numeral(QStringLiteral("8"), &window);
  numeral.setGeometry(200, 40, 20, 20);  // over the scale's upper right
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  PaintWatcher onDial(gauge);
  PaintWatcher onNumeral(numeral);
  gauge.SetProgress(10);
  ASSERT_TRUE(guitest::WaitFor([&] { return onDial.count > 0; }));
  QApplication::processEvents();
  EXPECT_EQ(onNumeral.count, 0);
  EXPECT_FALSE(onDial.painted.contains(QPoint(210, 50)));
  EXPECT_TRUE(onDial.painted.contains(QPoint(60, 149))) << "the needle's new place";
  EXPECT_TRUE(onDial.painted.contains(QPoint(127, 70))) << "its old place";
  EXPECT_TRUE(onDial.painted.contains(QPoint(127, 175))) << "the read-out";
}

TEST_F(KelvoGaugeWidget, RefusedLimitLeavesTheRangeAndTellsWhy) {
  TKelvoGauge gauge;
  const auto refused = gauge.model().SetMinValue(256);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Value must be between -2147483647 and 254");
  EXPECT_EQ(gauge.properties().minValue, 0);
}

TEST_F(KelvoGaugeWidget, SmallDialsStillPaint) {
  TKelvoGauge gauge;
  gauge.resize(30, 30);  // read-out font height below zero
  gauge.SetProgress(200);
  EXPECT_EQ(gauge.picture().size(), QSize(30, 30));
}

TEST(FontCells, FontsFitTheirCellHeight) {
  guitest::TestApplication();
  for (int cell : {11, 20, 27, 30, 32}) {
    const int height = QFontMetrics(fontWithCellHeight(cell)).height();
    EXPECT_LE(height, cell);
    EXPECT_GE(height, cell - 3) << cell;
  }
}

}  // namespace
}  // namespace rizazovoz
