/*
 * LayOutPlot maps a time series onto a frame inside fixed page margins. It computes the polyline,
 * the positions of the upright marks and the text labels once. PlotSvg only turns that layout into
 * SVG elements, escaping each label's text. Page y runs downward, so larger values get smaller y.
 * An empty series yields only the frame and the title.
 */
#include "report/report_plot.h"

#include <algorithm>
#include <cmath>

#include "report/html_text.h"
#include "text/number_format.h"

namespace rizazovoz {
namespace {

constexpr double kMarginLeft = 52;
constexpr double kMarginRight = 10;
constexpr double kMarginTop = 20;
constexpr double kMarginBottom = 20;

std::string Number(double value) {
  // Whole numbers for large scales, one decimal for small ones (volts).
  const double magnitude = std::abs(value);
  // Example: 12.6 gets one decimal, while 12.0 and 3000.4 get none.
  return formatFixed(value, 6, magnitude < 100 && value != std::round(value) ? 1 : 0, '.');
}

std::string Coordinate(double value) { return formatFixed(value, 8, 1, '.'); }

}  // namespace

PlotLayout LayOutPlot(const PlotSeries& series, int width, int height) {
  PlotLayout plot;
  plot.width = width;
  plot.height = height;
  plot.left = kMarginLeft;
  plot.top = kMarginTop;
  plot.right = width - kMarginRight;
  plot.bottom = height - kMarginBottom;
  // The title sits at y 14, inside the 20-unit top margin above the frame.
  plot.labels.push_back({plot.left, 14, series.title, false});
  if (series.points.empty()) return plot;

  // The time range is taken from the first and last points, which holds only because points come
  // in time order.
  double t0 = series.points.front().first, t1 = series.points.back().first;
  double low = series.points.front().second, high = low;
  for (const auto& [t, v] : series.points) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // A single point, or points all at one time, would make x divide by zero, so a one-second range
  // is used instead.
  if (t1 <= t0) t1 = t0 + 1;
  // Example: values from 11.8 to 12.8 are padded by 0.1 each way. A flat 14.0 is padded by max(1,
  // 1.4) = 1.4, and a flat 0 by 1. So a flat line sits mid-frame and high − low is never zero.
  const double pad =
      std::max((high - low) * 0.1, high == low ? std::max(1.0, std::abs(high) * 0.1) : 0.0);
  low -= pad;
  high += pad;
  const auto x = [&](double t) {
    return plot.left + (t - t0) / (t1 - t0) * (plot.right - plot.left);
  };
  const auto y = [&](double v) {
    return plot.bottom - (v - low) / (high - low) * (plot.bottom - plot.top);
  };
  for (const auto& [t, v] : series.points) plot.line.emplace_back(x(t), y(v));
  for (const auto& [t, name] : series.marks) {
    // Marks outside the data's time range are left out rather than drawn past the frame.
    if (t < t0 || t > t1) continue;
    plot.markX.push_back(x(t));
    plot.labels.push_back({x(t) + 3, plot.top + 10, name, false});
  }
  // The scale values sit right-aligned 4 units left of the frame, at its top and bottom. The times
  // go under its left and right ends.
  plot.labels.push_back({plot.left - 4, plot.top + 4, Number(high), true});
  plot.labels.push_back({plot.left - 4, plot.bottom, Number(low), true});
  plot.labels.push_back({plot.left, height - 5.0, Number(t0) + " s", false});
  plot.labels.push_back({plot.right, height - 5.0, Number(t1) + " s", true});
  return plot;
}

std::string PlotSvg(const PlotLayout& plot) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(plot.width) + "\" height=\"" + std::to_string(plot.height) +
                    "\" font-family=\"sans-serif\" font-size=\"11\">";
  svg += "<rect x=\"" + Coordinate(plot.left) + "\" y=\"" + Coordinate(plot.top) + "\" width=\"" +
         Coordinate(plot.right - plot.left) + "\" height=\"" + Coordinate(plot.bottom - plot.top) +
         "\" fill=\"#f8f8f8\" stroke=\"#888\"/>";
  for (const double mx : plot.markX) {
    svg += "<line x1=\"" + Coordinate(mx) + "\" y1=\"" + Coordinate(plot.top) + "\" x2=\"" +
           Coordinate(mx) + "\" y2=\"" + Coordinate(plot.bottom) +
           "\" stroke=\"#c00\" stroke-dasharray=\"4 3\"/>";
  }
  // With no points, no polyline is written at all, rather than one with an empty points list.
  if (!plot.line.empty()) {
    svg += "<polyline fill=\"none\" stroke=\"#05a\" stroke-width=\"1.5\" points=\"";
    for (std::size_t i = 0; i < plot.line.size(); ++i) {
      svg += (i == 0 ? "" : " ") + Coordinate(plot.line[i].first) + "," +
             Coordinate(plot.line[i].second);
    }
    svg += "\"/>";
  }
  for (const PlotLabel& label : plot.labels) {
    svg += "<text x=\"" + Coordinate(label.x) + "\" y=\"" + Coordinate(label.y) + "\"" +
           (label.rightAligned ? " text-anchor=\"end\"" : "") + ">" + EscapeHtml(label.text) +
           "</text>";
  }
  return svg + "</svg>";
}

}  // namespace rizazovoz
