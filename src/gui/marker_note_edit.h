#pragma once
// The note of a marker just dropped, typed while the logging goes on: Enter keeps the text,
// Escape keeps the marker without one. Both keys stay with the field (a window's own Escape
// does not close it meanwhile).
#include <QLineEdit>

namespace rizazovoz {

class MarkerNoteEdit final : public QLineEdit {
  Q_OBJECT

 public:
  explicit MarkerNoteEdit(QWidget* parent);

 signals:
  void kept(const QString& note);  // empty after Escape

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace rizazovoz
