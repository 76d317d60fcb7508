/*
 * Renders the workshop report as PDF bytes. Each plot layout from ReportPlots is painted into an
 * image and added to a QTextDocument under a plot:N name. The report HTML, built with image
 * references, is then printed through QPdfWriter into an in-memory buffer. PlotImage draws the
 * frame, the dashed marker lines, the data line and the labels in layout units.
 */
#include "report_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTextDocument>
#include <QUrl>

namespace rizazovoz {
namespace {

// A 600 by 300 layout becomes an 1800 by 900 image.
constexpr int kSharpness = 3;  // image pixels per layout unit, for print

}  // namespace

QImage PlotImage(const PlotLayout& layout) {
  QImage image(layout.width * kSharpness, layout.height * kSharpness, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // From here on, drawing is in layout units, with each unit three pixels wide.
  painter.scale(kSharpness, kSharpness);
  const QRectF frame(QPointF(layout.left, layout.top), QPointF(layout.right, layout.bottom));
  painter.setPen(QColor(0x88, 0x88, 0x88));
  painter.setBrush(QColor(0xf8, 0xf8, 0xf8));
  painter.drawRect(frame);
  painter.setPen(QPen(QColor(0xcc, 0, 0), 1, Qt::DashLine));
  for (const double x : layout.markX)
    painter.drawLine(QPointF(x, layout.top), QPointF(x, layout.bottom));
  QPolygonF line;
  for (const auto& [x, y] : layout.line) line << QPointF(x, y);
  painter.setPen(QPen(QColor(0, 0x55, 0xaa), 1.5));
  painter.drawPolyline(line);
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(11);
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (const PlotLabel& label : layout.labels) {
    const QString text = QString::fromStdString(label.text);
    const double width = painter.fontMetrics().horizontalAdvance(text);
    // A right-aligned label ends at x: a label 30 units wide with x at 100 starts at 70.
    painter.drawText(QPointF(label.rightAligned ? label.x - width : label.x, label.y), text);
  }
  return image;
}

QByteArray WorkshopReportPdf(const WorkshopSession& session) {
  QTextDocument document;
  const std::vector<PlotLayout> plots = ReportPlots(session);
  for (std::size_t i = 0; i < plots.size(); ++i) {
    // Added before setHtml, under the names plot:0, plot:1 and so on, in the order ReportPlots
    // returns them.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot:%1").arg(i)),
                         PlotImage(plots[i]));
  }
  document.setHtml(
      QString::fromStdString(WorkshopReportHtml(session, PlotEmbedding::kImageReferences)));

  QByteArray pdf;
  // The writer appends to pdf through the buffer, so once print returns, pdf holds the whole
  // document.
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QStringLiteral("Workshop Report"));
  writer.setCreator(QStringLiteral("RizazOvoz"));
  // A4 portrait with 15 mm margins on every side.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  document.print(&writer);
  return pdf;
}

}  // namespace rizazovoz
