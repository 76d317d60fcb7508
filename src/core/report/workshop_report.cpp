/*
 * Builds the workshop report page from a WorkshopSession. TakeEcuState fills the session's ECU
 * part from the live values, through the fault, status and data viewer formatters.
 * WorkshopReportHtml then writes the page section by section in a fixed order, escaping every text
 * that comes from the session. ReportPlots lays out the plots once, actuator tests first and
 * recorded graphs after. The page takes them in that same order, so a "plot:N" reference names the
 * Nth layout.
 */
#include "report/workshop_report.h"

#include <utility>

#include "livedata/data_viewer_model.h"
#include "livedata/fault_code_report.h"
#include "report/html_text.h"

namespace rizazovoz {
namespace {

// Spacing as attributes too: not every HTML renderer (the PDF's) reads it from the style.
constexpr std::string_view kTable = "<table cellspacing=\"0\" cellpadding=\"3\">\n";

// Read-outs whose captions do not name their unit.
std::string UnitOf(const std::string& caption, const DisplaySettings& display) {
  // Captions are matched exactly. Any other caption gets an empty unit, and its value stands alone
  // in the report.
  const std::string degrees = display.fahrenheit() ? "°F" : "°C";
  if (caption == "VSS") return display.milesPerHour() ? "mph" : "km/h";
  if (caption == "RPM" || caption == "Target Idle") return "rpm";
  if (caption == "CTS" || caption == "IAT" || caption == "EGT Temp") return degrees;
  return {};
}

// The value each test moves, as its plot shows it.
struct PlottedValue {
  std::string title;
  double (*read)(const TestSample&);
};

// Tests 1 to 5 and 7 each plot their own value; any other test number plots the battery voltage.
PlottedValue PlottedValueOf(int test) {
  switch (test) {
    case 1:
      return {"Engine speed (rpm)",
              [](const TestSample& s) { return static_cast<double>(s.engineSpeed); }};
    case 2:
      return {"Ignition advance (degrees)",
              [](const TestSample& s) { return static_cast<double>(s.ignAdvance); }};
    case 3:
      return {"IAC Adj Mon (%)",
              [](const TestSample& s) { return static_cast<double>(s.iacAdjMon); }};
    case 4:
    case 5:
      return {"EGR", [](const TestSample& s) { return static_cast<double>(s.egr); }};
    case 7:
      return {"Purge duty (%)",
              [](const TestSample& s) { return static_cast<double>(s.evapPurge); }};
    default:
      break;
  }
  return {"Battery (V)", [](const TestSample& s) { return static_cast<double>(s.batteryVolts); }};
}

PlotSeries SeriesOf(const JudgedTest& judged) {
  const PlottedValue plotted = PlottedValueOf(judged.recording.test);
  // Every series gets a "Set" mark at time 0. A "Cancel" mark is added only when the recording has
  // a cancel time.
  PlotSeries series{plotted.title, {}, {{0.0, "Set"}}};
  for (const TestSample& sample : judged.recording.samples) {
    series.points.emplace_back(sample.seconds, plotted.read(sample));
  }
  if (judged.recording.cancelSeconds)
    series.marks.emplace_back(*judged.recording.cancelSeconds, "Cancel");
  return series;
}

// Fault lists come as the viewer's lines: "Code NN", the description, an empty line.
std::string FaultListHtml(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::size_t start = 0;
  // Lines holding only spaces are skipped. A "Code " line starts an entry, and the lines after it
  // join its description with single spaces. Example: "Code 12", "Idle speed", "control" gives one
  // row, Code 12 with "Idle speed control".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (line.starts_with("Code ")) {
      entries.emplace_back(line, "");
    } else if (!entries.empty()) {
      entries.back().second += (entries.back().second.empty() ? "" : " ") + line.substr(first);
    } else {
      // A text line before any code is the whole message. It is returned on its own, and the rest
      // of the text is not read.
      return "<p>" + EscapeHtml(line.substr(first)) + "</p>\n";  // "No Current Codes"
    }
  }
  // Empty or all-blank text gives "None".
  if (entries.empty()) return "<p>None</p>\n";
  std::string html = std::string(kTable);
  for (const auto& [code, description] : entries) {
    html += "<tr><th>" + EscapeHtml(code) + "</th><td>" + EscapeHtml(description) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

// Both the name and the value are escaped, so captions and values from the ECU cannot break the
// table.
std::string Row(const std::string& name, const std::string& value) {
  return "<tr><th>" + EscapeHtml(name) + "</th><td>" + EscapeHtml(value) + "</td></tr>\n";
}

constexpr const char* kStyle =
    "body{font-family:sans-serif;font-size:10pt;color:#000;}"
    "h1{font-size:18pt;margin-bottom:2pt;}"
    "h2{font-size:13pt;margin-top:14pt;border-bottom:1px solid #888;}"
    "h3{font-size:11pt;margin-top:8pt;}"
    "th{text-align:left;font-weight:bold;}"
    ".responded{color:#060;}.did-not-respond{color:#a00;}.cannot-be-judged{color:#850;}";

// Evidence is written to follow a verdict; on its own line it starts a sentence.
std::string Sentence(std::string text) {
  // Only an ASCII lower-case first letter is raised. The full stop is added even to empty
  // evidence.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text + ".";
}

// kStyle colours the classes responded, did-not-respond and cannot-be-judged. A verdict text with
// any other wording gets a class that kStyle does not colour.
std::string VerdictClass(ActuatorVerdict verdict) {
  std::string text(VerdictText(verdict));
  for (char& c : text) {
    if (c == ' ') c = '-';
  }
  return text;
}

}  // namespace

std::string EcuClassText(EcuClass ecuClass) {
  switch (ecuClass) {
    case EcuClass::kFull:
      return "Fully described";
    case EcuClass::kObd2:
      return "OBD2: limited functions";
    case EcuClass::kNotListed:
      break;
  }
  return "Not listed: general tables";
}

std::vector<SnapshotRow> SnapshotOf(const std::string& identity, const LiveValues& values,
                                    const DisplaySettings& display, char decimalSeparator) {
  DataViewerModel viewer;
  viewer.SetMode(true);
  const SensorKinds kinds{std::string(DataDefs::airflowKind(identity)),
                          std::string(DataDefs::idleAirKind(identity)),
                          std::string(DataDefs::egrKind(identity))};
  std::vector<SnapshotRow> rows;
  // Both viewer pages are read. TogglePage is called only when the viewer is not already on the
  // page wanted, and the captions are renewed for this identity before each page is read.
  for (int page = 1; page <= 2; ++page) {
    if (viewer.page() != page) viewer.TogglePage();
    viewer.Recaption(kinds, identity);
    const ViewerTexts texts = viewer.Values(values, decimalSeparator);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string& caption = viewer.captions()[i];
      // A read-out whose caption or value is "--" shows nothing on this ECU and is left out.
      if (caption == "--" || texts[i] == "--") continue;
      rows.push_back({caption, texts[i], UnitOf(caption, display)});
    }
  }
  return rows;
}

void TakeEcuState(WorkshopSession& session, const std::string& identity, EcuClass ecuClass,
                  const LiveValues& values, const DisplaySettings& display, char decimalSeparator) {
  session.identity = identity;
  session.ecuClass = ecuClass;
  FaultCodeReport faults;
  faults.SetIdentity(identity);
  // The current and stored lists come from the same faultFlags and are formatted for the same
  // identity.
  session.currentFaults = faults.CurrentText(values.faultFlags);
  session.storedFaults = faults.StoredText(values.faultFlags);
  StatusFlagReport status;
  status.SetIdentity(identity);
  session.statusRows = status.Rows(values.statusFlags);
  session.snapshot = SnapshotOf(identity, values, display, decimalSeparator);
}

std::vector<PlotLayout> ReportPlots(const WorkshopSession& session) {
  std::vector<PlotLayout> plots;
  for (const JudgedTest& judged : session.actuatorTests)
    plots.push_back(LayOutPlot(SeriesOf(judged)));
  for (const PlotSeries& graph : session.recordedGraphs) plots.push_back(LayOutPlot(graph));
  return plots;
}

std::string WorkshopReportHtml(const WorkshopSession& session, PlotEmbedding embedding) {
  const std::vector<PlotLayout> plots = ReportPlots(session);
  std::size_t nextPlot = 0;
  // nextPlot counts up with each call. The calls below must come in the order ReportPlots built
  // the plots, one per test and then one per graph, or the pictures land under the wrong headings.
  const auto plot = [&] {
    const std::size_t n = nextPlot++;
    // Inline SVG carries the picture itself. Otherwise the img names the layout's index, and its
    // size matches the layout so the renderer keeps the page flow.
    if (embedding == PlotEmbedding::kInlineSvg) return "<p>" + PlotSvg(plots[n]) + "</p>\n";
    return "<p><img src=\"plot:" + std::to_string(n) + "\" width=\"" +
           std::to_string(plots[n].width) + "\" height=\"" + std::to_string(plots[n].height) +
           "\"></p>\n";
  };

  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Workshop Report</title>\n"
      "<style>" +
      std::string(kStyle) + "</style></head>\n<body>\n<h1>Workshop Report</h1>\n";
  html += "<p>" + EscapeHtml(session.dateTime) + "</p>\n";

  html += "<h2>Vehicle</h2>\n<p>" +
          (session.vehicleNotes.empty() ? "Not given" : EscapeHtmlLines(session.vehicleNotes)) +
          "</p>\n";
  html += "<h2>Technician's notes</h2>\n<p>" +
          (session.technicianNotes.empty() ? "None" : EscapeHtmlLines(session.technicianNotes)) +
          "</p>\n";

  html += "<h2>Engine control unit</h2>\n" + std::string(kTable);
  html += Row("Interface", session.interfaceName.empty() ? "None" : session.interfaceName);
  // Without an identity, the faults, switches and live values sections are left out entirely. The
  // actuator tests and graphs still follow.
  if (session.identity.empty()) {
    html += Row("ECU", "No ECU answered");
    html += "</table>\n";
  } else {
    html += Row("ECU identity", session.identity);
    html += Row("ECU type", EcuClassText(session.ecuClass));
    html += "</table>\n";

    html += "<h2>Fault codes</h2>\n<h3>Present now</h3>\n" + FaultListHtml(session.currentFaults);
    html += "<h3>Stored in the ECU's memory</h3>\n" + FaultListHtml(session.storedFaults);

    html += "<h2>Switches and outputs</h2>\n";
    if (session.statusRows.empty()) {
      html += "<p>This ECU reports none.</p>\n";
    } else {
      html += kTable;
      for (const StatusRow& row : session.statusRows) html += Row(row.name, row.state);
      html += "</table>\n";
    }

    html += "<h2>Live values</h2>\n" + std::string(kTable);
    for (const SnapshotRow& row : session.snapshot) {
      html += Row(row.name, row.unit.empty() ? row.value : row.value + " " + row.unit);
    }
    html += "</table>\n";
  }

  if (!session.actuatorTests.empty()) {
    html += "<h2>Actuator tests</h2>\n";
    for (const JudgedTest& judged : session.actuatorTests) {
      const ActuatorVerdict verdict = judged.judgement.verdict;
      html += "<h3>" + EscapeHtml(judged.title) + ": <span class=\"" + VerdictClass(verdict) +
              "\">" + EscapeHtml(std::string(VerdictText(verdict))) + "</span></h3>\n";
      // Evidence stands after the verdict heading as its own sentence: capitalised and ended with
      // a full stop.
      html += "<p>" + EscapeHtml(Sentence(judged.judgement.evidence)) + "</p>\n";
      html += plot();
    }
  }
  if (!session.recordedGraphs.empty()) {
    html += "<h2>Recorded graphs</h2>\n";
    // One plot is taken for each recorded graph, after those of the tests.
    for (std::size_t i = 0; i < session.recordedGraphs.size(); ++i) html += plot();
  }
  return html + "</body></html>\n";
}

}  // namespace rizazovoz
