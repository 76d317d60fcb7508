#pragma once
// Numbers drawn from glyphs rendered once per font and colour. The dashboard's read-outs and
// dials change their numbers several times a second with the engine at rest, and laying such
// a text out again on every repaint (shaping it in the font engine) costs more than the rest
// of the repaint. The digits and signs of a number are set at their advances, as laying the
// text out would set them (the volt read-outs' unit with them).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QStringView>
#include <array>
#include <string_view>

class QPainter;

namespace rizazovoz {

class NumberGlyphs {
 public:
  // The glyphs of `font` in `colour`, for a surface of `pixelRatio` device pixels to a pixel.
  // Made on first use and kept, as the program shows a handful of fonts and colours; the
  // reference is for immediate use.
  static const NumberGlyphs& Of(const QFont& font, const QColor& colour, qreal pixelRatio);

  // Whether `text` is made of kept characters only: digits, signs, point, comma, space, and
  // the V the volt read-outs end in.
  static bool Covers(QStringView text);

  // The advance of covered `text`.
  qreal width(QStringView text) const;
  // A line's height, ascent plus descent, as QFontMetricsF gives it, and in whole pixels as
  // QFontMetrics does.
  qreal height() const { return height_; }
  int wholeHeight() const { return wholeHeight_; }
  // Draws covered `text` with the top-left corner of its line at `topLeft`.
  void draw(QPainter& painter, QPointF topLeft, QStringView text) const;

 private:
  NumberGlyphs(const QFont& font, const QColor& colour, qreal pixelRatio);
  static int IndexOf(QChar character);  // in kCharacters, or -1

  static constexpr std::u16string_view kCharacters = u"0123456789+-., V";
  struct Glyph {
    QImage image;  // the glyph on a transparent ground, with room round it for its ink
    qreal advance = 0;
  };
  std::array<Glyph, kCharacters.size()> glyphs_;
  qreal height_ = 0;
  int wholeHeight_ = 0;
  qreal pad_ = 0;  // the room on each side of a glyph's cell, for ink past its advance
};

}  // namespace rizazovoz
