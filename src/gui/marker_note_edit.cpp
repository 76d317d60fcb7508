/*
 * A line field for a marker's note that keeps Escape, Return and Enter to itself: it claims them
 * ahead of shortcuts, and on a press emits kept with the trimmed text, or an empty note for
 * Escape.
 */
#include "marker_note_edit.h"

#include <QKeyEvent>

namespace rizazovoz {
namespace {

bool IsNoteKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

MarkerNoteEdit::MarkerNoteEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(200);
  setPlaceholderText(QStringLiteral("Note, then Enter (Esc: none)"));
}

bool MarkerNoteEdit::event(QEvent* event) {
  // Shortcuts come first otherwise: the window's Escape would close it.
  if (event->type() == QEvent::ShortcutOverride && IsNoteKey(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void MarkerNoteEdit::keyPressEvent(QKeyEvent* event) {
  if (!IsNoteKey(*event)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  // Nothing here clears the field after emitting.
  emit kept(event->key() == Qt::Key_Escape ? QString() : text().trimmed());
}

}  // namespace rizazovoz
