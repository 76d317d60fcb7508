#pragma once
// The workshop report handed to the customer: what was connected, what the ECU reported
// (faults, switches and outputs, every live value), the actuator tests run with their verdicts
// and, when a recording was made, its graphs. Built as one HTML page from a fixed structure;
// the window prints the same page to PDF.
#include <string>
#include <vector>

#include "actuators/actuator_verdict.h"
#include "ecudefs/data_defs.h"
#include "livedata/display_settings.h"
#include "livedata/live_values.h"
#include "livedata/status_flag_report.h"
#include "report/report_plot.h"

namespace rizazovoz {

struct SnapshotRow {
  std::string name;
  std::string value;
  std::string unit;
  bool operator==(const SnapshotRow&) const = default;
};

struct WorkshopSession {
  std::string dateTime;  // as the report shows it, taken by the caller
  std::string technicianNotes;
  std::string vehicleNotes;
  std::string interfaceName;  // "RUZ Interface", or what stood in for it
  std::string identity;       // "1103"; empty when no ECU answered
  EcuClass ecuClass = EcuClass::kNotListed;
  std::string currentFaults;  // the fault code viewer's lists
  std::string storedFaults;
  std::vector<StatusRow> statusRows;
  std::vector<SnapshotRow> snapshot;
  std::vector<JudgedTest> actuatorTests;
  std::vector<PlotSeries> recordedGraphs;  // empty when nothing was recorded
};

// Fills the identity, faults, status flags and the snapshot of every value the data viewer
// shows, from the values as they are now.
void TakeEcuState(WorkshopSession& session, const std::string& identity, EcuClass ecuClass,
                  const LiveValues& values, const DisplaySettings& display, char decimalSeparator);

// The values the data viewer shows on both pages, formatted, with their units; read-outs
// that show nothing on this ECU are left out.
std::vector<SnapshotRow> SnapshotOf(const std::string& identity, const LiveValues& values,
                                    const DisplaySettings& display, char decimalSeparator);

// "Fully described", "OBD2: limited functions", "Not listed: general tables".
std::string EcuClassText(EcuClass ecuClass);

// The plot of each actuator test, then of each recorded graph, in the order the report shows
// them.
std::vector<PlotLayout> ReportPlots(const WorkshopSession& session);

// How the plots go into the page: inline SVG for the HTML copy, or <img src="plot:N"> for a
// renderer that draws ReportPlots itself (N counting from 0).
enum class PlotEmbedding { kInlineSvg, kImageReferences };

std::string WorkshopReportHtml(const WorkshopSession& session,
                               PlotEmbedding embedding = PlotEmbedding::kInlineSvg);

}  // namespace rizazovoz
