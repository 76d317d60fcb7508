#include "font_cells.h"

#include <QFontMetrics>
#include <QHash>
#include <array>

namespace rizazovoz {

// The fonts are made once and handed out as shared copies: a dial asks for them on every
// repaint, and a font made afresh is looked up in the font engine again. They are never
// destroyed, as a font must not outlive the application object.

namespace {

QFont makeDashboardFont(bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont dashboardFont(bool bold) {
  static const auto* faces = new std::array<QFont, 2>{makeDashboardFont(false),
                                                      makeDashboardFont(true)};
  return (*faces)[bold ? 1 : 0];
}

QFont defaultCanvasFont() {
  static const auto* font = new QFont([] {
    QFont font = dashboardFont();
    font.setPointSize(8);
    return font;
  }());
  return *font;
}

QFont fontWithCellHeight(int cellHeight, bool bold) {
  // The search runs once per height; every dial repaint asks for the same few heights.
  static auto* found = new std::array<QHash<int, QFont>, 2>;
  QHash<int, QFont>& cache = (*found)[bold ? 1 : 0];
  if (auto kept = cache.constFind(cellHeight); kept != cache.constEnd()) return *kept;
  QFont font = dashboardFont(bold);
  int size = cellHeight > 1 ? cellHeight : 1;
  for (; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= cellHeight) break;
  }
  font.setPixelSize(size);
  cache.insert(cellHeight, font);
  return font;
}

}  // namespace rizazovoz
