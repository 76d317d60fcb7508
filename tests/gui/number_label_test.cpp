/*
 * Checks that NumberLabel draws text as a plain QLabel does. A QLabel and a NumberLabel are
 * dressed alike and each is grabbed to an image. InkOf then reduces each image to the box round
 * its dark pixels and to their summed darkness. Numbers must match to a pixel and to a twentieth
 * of the darkness, while the other texts and a disabled label must match QLabel pixel for pixel.
 */
#include "number_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "font_cells.h"
#include "gui_test_support.h"
#include "widget_colours.h"

namespace rizazovoz {
namespace {

class NumberLabelPainting : public ::testing::Test {
 protected:
  // Builds the shared QApplication before any widget, since no QWidget can be made without one.
  void SetUp() override { guitest::TestApplication(); }

  // A read-out as the dashboard makes it: black text on silver.
  static void Dress(QLabel& label, const QString& text, Qt::Alignment align, int cellHeight,
                    bool bold) {
    label.setFont(fontWithCellHeight(cellHeight, bold));
    // Both labels get the same fixed size, so the grabbed images are equally large and the
    // positions compared below line up.
    label.resize(113, 30);
    label.setAlignment(align);
    // The silver then fills the label's background, which InkOf counts as zero darkness.
    label.setAutoFillBackground(true);
    setColours(&label, kSilver, Qt::black);
    label.setText(text);
  }
};

// How dark the text is in all (the sum over its pixels), and the box round it.
struct Ink {
  QRect box;
  long darkness = 0;
};

Ink InkOf(const QImage& image) {
  Ink ink;
  // A pixel counts only if it is darker than the background's grey; the silver and anything
  // lighter add nothing. If the background's grey is g and a pixel's is g minus 92, that pixel
  // adds 92.
  const int background = qGray(kSilver.rgb());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int dark = background - qGray(image.pixel(x, y));
      if (dark <= 0) continue;
      ink.darkness += dark;
      // Uniting with an empty QRect gives the other rect, so the first dark pixel starts the box
      // and each later one widens it.
      ink.box |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST_F(NumberLabelPainting, ANumberLooksAsQLabelPaintsIt) {
  struct Case {
    const char* text;
    Qt::Alignment align;
    int cellHeight;
    bool bold;
    bool ownBackground;  // as the read-outs fill theirs; the dials' numerals leave it to Qt
  };
  const Case cases[] = {
      {"13.83V", Qt::AlignCenter, 32, false, true},
      {"-0.05", Qt::AlignCenter, 32, false, true},
      {"0,45", Qt::AlignCenter, 32, false, true},
      {"800", Qt::AlignLeft | Qt::AlignVCenter, 30, false, false},
      {"+1 10", Qt::AlignRight | Qt::AlignBottom, 20, true, true},
      {"7", Qt::AlignLeft | Qt::AlignTop, 20, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QLabel reference;
    NumberLabel label;
    Dress(reference, QString::fromLatin1(c.text), c.align, c.cellHeight, c.bold);
    Dress(label, QString::fromLatin1(c.text), c.align, c.cellHeight, c.bold);
    // The case's flag decides whether NumberLabel is told it paints every pixel itself; the
    // reference QLabel never gets this attribute, and both ways must still look like it.
    label.setAttribute(Qt::WA_OpaquePaintEvent, c.ownBackground);
    const Ink expected = InkOf(reference.grab().toImage());
    const Ink got = InkOf(label.grab().toImage());
    // A reference with no dark pixel would leave nothing to compare, so ASSERT ends the whole test
    // here rather than skipping to the next case.
    ASSERT_FALSE(expected.box.isEmpty());
    // Where the text stands, to a pixel, and as dark: the same glyphs at the same places.
    EXPECT_LE(std::abs(got.box.left() - expected.box.left()), 1);
    EXPECT_LE(std::abs(got.box.right() - expected.box.right()), 1);
    EXPECT_LE(std::abs(got.box.top() - expected.box.top()), 1);
    EXPECT_LE(std::abs(got.box.bottom() - expected.box.bottom()), 1);
    // The tolerance uses integer division: a darkness of 40000 allows 2000 either way, and a
    // darkness below 20 allows none.
    EXPECT_NEAR(got.darkness, expected.darkness, expected.darkness / 20);
  }
}

TEST_F(NumberLabelPainting, OtherTextAndADisabledLabelAreQLabelsOwn) {
  // These texts, the empty one included, are compared as whole images, so NumberLabel must leave
  // them exactly as QLabel draws them.
  for (const char* text : {"MIL", "n/a", "12 v", ""}) {
    SCOPED_TRACE(text);
    QLabel reference;
    NumberLabel label;
    Dress(reference, QString::fromLatin1(text), Qt::AlignCenter, 32, false);
    Dress(label, QString::fromLatin1(text), Qt::AlignCenter, 32, false);
    label.setAttribute(Qt::WA_OpaquePaintEvent);
    EXPECT_EQ(label.grab().toImage(), reference.grab().toImage());
  }
  QLabel reference;
  NumberLabel label;
  Dress(reference, QStringLiteral("12.34"), Qt::AlignCenter, 32, false);
  Dress(label, QStringLiteral("12.34"), Qt::AlignCenter, 32, false);
  // Disabled, NumberLabel must match QLabel exactly even though its text is a number.
  reference.setEnabled(false);
  label.setEnabled(false);
  EXPECT_EQ(label.grab().toImage(), reference.grab().toImage());
}

}  // namespace
}  // namespace rizazovoz
