#include "number_glyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <cmath>
#include <memory>
#include <vector>

namespace rizazovoz {
namespace {

struct Kept {
  QFont font;
  QRgb colour;
  qreal pixelRatio;
  std::unique_ptr<NumberGlyphs> glyphs;
};

// Enough for every font and colour the windows show; past it the set starts again, so that a
// program changing colours for hours cannot grow it without end.
constexpr std::size_t kMostKept = 32;

}  // namespace

const NumberGlyphs& NumberGlyphs::Of(const QFont& font, const QColor& colour, qreal pixelRatio) {
  // The user-interface thread's only; never destroyed, as a font must not outlive the
  // application object.
  static auto& kept = *new std::vector<Kept>;
  const QRgb rgba = colour.rgba();
  for (const Kept& k : kept) {
    if (k.colour == rgba && k.pixelRatio == pixelRatio && k.font == font) return *k.glyphs;
  }
  if (kept.size() == kMostKept) kept.clear();
  kept.push_back({font, rgba, pixelRatio,
                  std::unique_ptr<NumberGlyphs>(new NumberGlyphs(font, colour, pixelRatio))});
  return *kept.back().glyphs;
}

NumberGlyphs::NumberGlyphs(const QFont& font, const QColor& colour, qreal pixelRatio) {
  const QFontMetricsF metrics(font);
  height_ = metrics.height();
  wholeHeight_ = QFontMetrics(font).height();
  pad_ = std::ceil(height_ / 4);
  for (std::size_t i = 0; i < kCharacters.size(); ++i) {
    const QString character(QChar(kCharacters[i]));
    Glyph& glyph = glyphs_[i];
    glyph.advance = metrics.horizontalAdvance(character);
    const QSizeF cell(glyph.advance + 2 * pad_, height_ + 2 * pad_);
    glyph.image = QImage((cell * pixelRatio).toSize() + QSize(1, 1),
                         QImage::Format_ARGB32_Premultiplied);
    glyph.image.setDevicePixelRatio(pixelRatio);
    glyph.image.fill(Qt::transparent);
    QPainter painter(&glyph.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(pad_, pad_ + metrics.ascent()), character);
  }
}

int NumberGlyphs::IndexOf(QChar character) {
  const std::size_t at = kCharacters.find(character.unicode());
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

bool NumberGlyphs::Covers(QStringView text) {
  for (const QChar character : text) {
    if (IndexOf(character) < 0) return false;
  }
  return true;
}

qreal NumberGlyphs::width(QStringView text) const {
  qreal width = 0;
  for (const QChar character : text) width += glyphs_[IndexOf(character)].advance;
  return width;
}

void NumberGlyphs::draw(QPainter& painter, QPointF topLeft, QStringView text) const {
  // Each glyph lands on whole pixels, as the raster engine places the glyphs of a laid-out
  // line.
  qreal x = topLeft.x();
  const qreal top = std::round(topLeft.y()) - pad_;
  for (const QChar character : text) {
    const Glyph& glyph = glyphs_[IndexOf(character)];
    painter.drawImage(QPointF(std::round(x) - pad_, top), glyph.image);
    x += glyph.advance;
  }
}

}  // namespace rizazovoz
