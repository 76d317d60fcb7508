/*
 * Builds one sunken, fixed-size label per panel and keeps each panel's starting width, so that
 * widening can fall back to it. Every setter ignores an index out of range and touches a label
 * only when its text or tool tip changes.
 */
#include "panel_status_bar.h"

namespace rizazovoz {

PanelStatusBar::PanelStatusBar(const std::vector<Panel>& panels, QWidget* parent)
    : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    auto* label = new QLabel(panels[i].text, this);
    // Names count from 1, though panel indices count from 0.
    label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    label->setFixedWidth(panels[i].width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(2);
    // Fixed in both directions, a new text does not make the bar lay itself out again: some
    // panels change with every sample.
    label->setFixedHeight(label->sizeHint().height());
    addWidget(label);
    labels_.push_back(label);
    widths_.push_back(panels[i].width);
  }
}

void PanelStatusBar::setPanelText(int index, const QString& text) {
  if (index < 0 || index >= panelCount()) return;
  if (labels_[index]->text() != text) labels_[index]->setText(text);
}

void PanelStatusBar::setPanelTextWidening(int index, const QString& text) {
  if (index < 0 || index >= panelCount()) return;
  QLabel* label = labels_[index];
  // The width the text needs inside the frame and indent, plus two pixels; a narrower text returns
  // the panel to its own width.
  const int needed = label->fontMetrics().horizontalAdvance(text) + 2 * label->frameWidth() +
                     2 * label->indent() + 2;
  label->setFixedWidth(std::max(widths_[index], needed));
  setPanelText(index, text);
}

void PanelStatusBar::setPanelToolTip(int index, const QString& text) {
  if (index < 0 || index >= panelCount()) return;
  if (labels_[index]->toolTip() != text) labels_[index]->setToolTip(text);
}

QString PanelStatusBar::panelText(int index) const {
  if (index < 0 || index >= panelCount()) return {};
  return labels_[index]->text();
}

}  // namespace rizazovoz
