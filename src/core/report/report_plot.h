#pragma once
// A small line plot for the workshop report, laid out once in page units and then written as
// inline SVG for the HTML copy or drawn by the window for the PDF, so that both show the
// same picture.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rizazovoz {

struct PlotSeries {
  std::string title;                                  // "Engine speed (rpm)"
  std::vector<std::pair<double, double>> points;      // (seconds, value), in time order
  std::vector<std::pair<double, std::string>> marks;  // upright lines at these times: "Set"
};

struct PlotLabel {
  double x = 0, y = 0;
  std::string text;
  bool rightAligned = false;
};

struct PlotLayout {
  int width = 0, height = 0;
  double left = 0, top = 0, right = 0, bottom = 0;  // the frame of the data
  std::vector<std::pair<double, double>> line;      // the series, in page units
  std::vector<double> markX;                        // upright marks
  std::vector<PlotLabel> labels;                    // title, scale, times, marks' names
};

inline constexpr int kPlotWidth = 480;
inline constexpr int kPlotHeight = 150;

// The value range is widened a little so that a flat series sits in the middle.
PlotLayout LayOutPlot(const PlotSeries& series, int width = kPlotWidth, int height = kPlotHeight);

std::string PlotSvg(const PlotLayout& layout);

}  // namespace rizazovoz
