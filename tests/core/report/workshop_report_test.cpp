#include "report/workshop_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "report/html_text.h"

namespace rizazovoz {
namespace {

// A session as a workshop would have it: an "1103" at idle with one current and one stored
// fault, a fixed-advance test that held and a radiator fan test that showed nothing, and one
// recorded graph.
WorkshopSession FixedSession() {
  LiveValues values;
  values.engineSpeed = 812;
  values.roadSpeed = 0;
  values.coolantTemp = 88;
  values.airTemp = 24;
  values.mapPressure = 330;
  values.batteryVolts = 13.8F;
  values.ignAdvance = 10;
  values.targetIdle = 800;
  values.faultFlags = {0x01, 0, 0x02, 0, 0};
  values.statusFlags = {0x04, 0x10, 0, 0, 0};  // purge on, idle switch closed

  WorkshopSession session;
  session.dateTime = "13/12/2026 10:15";
  session.technicianNotes = "Idle hunts when warm.\nCleaned the throttle body & <IAC> valve.";
  session.vehicleNotes = "Hatchback, 1.6, AB12 CDE, 142000 km";
  session.interfaceName = "RUZ Interface";
  TakeEcuState(session, "1103", EcuClass::kFull, values, DisplaySettings{}, '.');

  TestRecording advance{2, 16, 2.0, {}};
  TestRecording fan{6, 102, 1.0, {}};
  for (int i = -2; i <= 12; ++i) {
    const double t = i * 0.5;
    TestSample sample{.seconds = t, .engineSpeed = 800, .batteryVolts = 13.8F};
    sample.ignAdvance = t >= 0.5 && t <= 2.0 ? 16 : 10;
    advance.samples.push_back(sample);
    if (t <= 4.0) fan.samples.push_back(sample);
  }
  session.actuatorTests.push_back(JudgedTestOf(advance, SignalsOf("1103")));
  session.actuatorTests.push_back(JudgedTestOf(fan, SignalsOf("1103")));
  session.recordedGraphs.push_back(
      PlotSeries{"RPM (rpm)", {{0, 800}, {1, 1500}, {2, 2400}, {3, 900}}, {}});
  return session;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole page, against a copy checked by eye. When it changes on purpose, the new page is
// left beside the test program to be looked at and copied over the old one.
TEST(WorkshopReport, TheFixedSessionReadsAsTheGoldenPage) {
  const std::string html = WorkshopReportHtml(FixedSession());
  const std::filesystem::path golden =
      std::filesystem::path(RIZAZOVOZ_REPORT_GOLDEN_DIR) / "workshop_report.html";
  if (html != ReadFile(golden)) {
    std::ofstream("workshop_report.actual.html", std::ios::binary) << html;
    ADD_FAILURE() << "differs from " << golden << "; see workshop_report.actual.html";
  }
  EXPECT_EQ(WorkshopReportHtml(FixedSession()), html);  // nothing in it depends on the run
}

TEST(WorkshopReport, TheCustomersPageNamesWhatWasFoundInWords) {
  const WorkshopSession session = FixedSession();
  const std::string html = WorkshopReportHtml(session);
  for (const char* expected : {
           "<tr><th>ECU identity</th><td>1103</td></tr>",
           "<tr><th>ECU type</th><td>Fully described</td></tr>",
           "<tr><th>Evap. Can. Purge</th><td>ON</td></tr>",
           "<tr><th>Idle Position</th><td>IDLE</td></tr>",
           "<tr><th>RPM</th><td>812 rpm</td></tr>",
           "<tr><th>CTS</th><td>88 °C</td></tr>",
           "Cleaned the throttle body &amp; &lt;IAC&gt; valve.",  // typed text is not markup
           "Idle hunts when warm.<br>",
           "Fix Advance: <span class=\"responded\">responded</span>",
           "Radiator Fan Control: <span class=\"cannot-be-judged\">cannot be judged</span>",
           "<h2>Recorded graphs</h2>",
       }) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  }
  // Each fault with its description, under present or stored.
  const std::size_t present = html.find("<h3>Present now</h3>");
  const std::size_t stored = html.find("<h3>Stored in the ECU's memory</h3>");
  ASSERT_LT(present, stored);
  EXPECT_EQ(html.substr(present, html.find("</table>", present) - present).find("<th>Code "),
            html.find("<th>Code ", present) - present);
  EXPECT_NE(html.find("<th>Code ", stored), std::string::npos);
  // Three plots: two tests and the graph, inline or as references for a renderer.
  EXPECT_EQ(ReportPlots(session).size(), 3u);
  const std::string referenced = WorkshopReportHtml(session, PlotEmbedding::kImageReferences);
  EXPECT_NE(referenced.find("<img src=\"plot:2\" width=\"480\" height=\"150\">"),
            std::string::npos);
  EXPECT_EQ(referenced.find("<svg"), std::string::npos);
}

TEST(WorkshopReport, WithoutAnEcuOnlyTheConnectionIsReported) {
  WorkshopSession session;
  session.dateTime = "13/12/2026 10:15";
  const std::string html = WorkshopReportHtml(session);
  EXPECT_NE(html.find("<tr><th>ECU</th><td>No ECU answered</td></tr>"), std::string::npos);
  EXPECT_EQ(html.find("Fault codes"), std::string::npos);
  EXPECT_EQ(html.find("Actuator tests"), std::string::npos);
}

TEST(ReportPlot, ScalesTheSeriesIntoItsFrameAndMarksTheTimes) {
  const PlotLayout plot =
      LayOutPlot({"RPM", {{-2, 800}, {0, 800}, {8, 1200}}, {{0.0, "Set"}, {6.0, "Cancel"}}});
  ASSERT_EQ(plot.line.size(), 3u);
  EXPECT_DOUBLE_EQ(plot.line.front().first, plot.left);
  EXPECT_DOUBLE_EQ(plot.line.back().first, plot.right);
  // Highest and lowest a tenth of the range inside the frame.
  EXPECT_GT(plot.line.back().second, plot.top);
  EXPECT_LT(plot.line.front().second, plot.bottom);
  EXPECT_NEAR(plot.bottom - plot.line.front().second, plot.line.back().second - plot.top, 1e-9);
  ASSERT_EQ(plot.markX.size(), 2u);
  EXPECT_DOUBLE_EQ(plot.markX[0], plot.left + 0.2 * (plot.right - plot.left));
  // A flat series sits in the middle rather than on an edge.
  const PlotLayout flat = LayOutPlot({"Advance", {{0, 16}, {1, 16}}, {}});
  EXPECT_NEAR(flat.line[0].second, (flat.top + flat.bottom) / 2, 1e-9);
  EXPECT_NE(PlotSvg(plot).find("<text x=\"138.6\" y=\"30.0\">Set</text>"), std::string::npos)
      << PlotSvg(plot);
}

TEST(HtmlText, MarkupCharactersAndLineBreaks) {
  EXPECT_EQ(EscapeHtml("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
  EXPECT_EQ(EscapeHtmlLines("one\r\ntwo\n<3>"), "one<br>two<br>&lt;3&gt;");
}

}  // namespace
}  // namespace rizazovoz
