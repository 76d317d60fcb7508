#pragma once
// A label that paints a number from kept glyphs (number_glyphs.h): the dashboard's read-outs
// and the numerals on its dials, repainted several times a second at rest. Any other text, and
// whatever QLabel draws besides plain text, is painted by QLabel itself. With
// Qt::WA_OpaquePaintEvent set, it fills its background itself, in the same paint.
#include <QLabel>

namespace rizazovoz {

class NumberLabel final : public QLabel {
  Q_OBJECT

 public:
  // Plain text: a new number is not searched for markup.
  explicit NumberLabel(const QString& text = QString(), QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Whether the text is a number on a plain label, which the glyphs can paint.
  bool paintsFromGlyphs(const QString& shown) const;
};

}  // namespace rizazovoz
