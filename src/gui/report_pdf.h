#pragma once
// The workshop report as a PDF, with Qt's own PDF writer: the core's page, its plots drawn
// here from the same layouts as the HTML copy's SVG. Built in memory, so that the caller can
// leave the writing to the disk to another thread.
#include <QByteArray>
#include <QImage>

#include "report/workshop_report.h"

namespace rizazovoz {

QImage PlotImage(const PlotLayout& layout);
QByteArray WorkshopReportPdf(const WorkshopSession& session);

}  // namespace rizazovoz
