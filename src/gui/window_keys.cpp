/*
 * Installs shortcuts parented to a window, so each shortcut goes away with that window. Escape is
 * bound to its own window and calls close(). The help key is made application-wide, so it fires
 * from whichever window of the program is active.
 */
#include "window_keys.h"

#include <QKeySequence>
#include <QShortcut>

namespace rizazovoz {

void CloseOnEscape(QWidget& window) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setObjectName(QStringLiteral("CloseOnEscape"));
  QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

void OnHelpKey(QWidget& mainWindow, std::function<void()> open) {
  auto* help = new QShortcut(QKeySequence(QKeySequence::HelpContents), &mainWindow);
  help->setObjectName(QStringLiteral("HelpKey"));
  help->setContext(Qt::ApplicationShortcut);
  QObject::connect(help, &QShortcut::activated, &mainWindow, std::move(open));
}

}  // namespace rizazovoz
