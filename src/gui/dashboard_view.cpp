/*
 * Implements DashboardReadouts and DashboardGauges on the controls that buildDashboardLayout made.
 * Dial values go straight to each gauge's SetProgress. Each of the six numeric read-outs first
 * passes changed(), which compares the value's bit pattern with the last one given and skips
 * formatting and setText when they match. show() then changes colour and text only when they
 * differ from what the label holds. Changes of scale go through setScale, which posts a gauge's
 * refusal as a queued message box.
 */
#include "dashboard_view.h"

#include <QPalette>
#include <bit>

#include "livedata/dashboard_readout_rules.h"

namespace rizazovoz {
namespace {

// The colour is compared first, so an unchanged colour leaves the label's palette alone.
void setTextColour(QLabel* label, ReadoutColor colour) {
  const QColor wanted = QColor::fromRgb(ReadoutColorRgb(colour));
  if (label->palette().color(QPalette::WindowText) == wanted) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, wanted);
  label->setPalette(palette);
}

void show(QLabel* label, const LabelReadout& readout) {
  // A read-out without a colour keeps the one the label already has.
  if (readout.color) setTextColour(label, *readout.color);
  const QString text = QString::fromStdString(readout.text);
  if (label->text() != text) label->setText(text);
}

}  // namespace

DashboardView::DashboardView(const DashboardControls& controls, QueuedMessageBoxes& messages,
                             char decimalSeparator)
    : c_(controls), messages_(messages), separator_(decimalSeparator) {}

// SetMaxValue returns a refusal text or nothing. On a refusal the tick count is left as it was
// too, so the dial keeps its old full scale and its old ticks together.
void DashboardView::setScale(TKelvoGauge* gauge, int maxValue, int ticks) {
  if (auto refused = gauge->SetMaxValue(maxValue)) {
    messages_.post(QString::fromStdString(*refused));
    return;
  }
  gauge->SetnTicks(ticks);
}

void DashboardView::ShowTemperatureUnit(const QString& unit) {
  // The tick counts put a tick on each numeral. For Fahrenheit, 250 with 11 ticks gives 10 steps
  // of 25. For Celsius, 120 with 13 ticks gives 12 steps of 10.
  const bool fahrenheit = unit == QStringLiteral("F");
  const int maxValue = fahrenheit ? 250 : 120;
  const int ticks = fahrenheit ? 11 : 13;
  setScale(c_.ctsGauge, maxValue, ticks);
  setScale(c_.atsGauge, maxValue, ticks);
  c_.ctsGauge->SetGTitle(fahrenheit ? QStringLiteral("CTS (F)") : QStringLiteral("CTS (C)"));
  c_.atsGauge->SetGTitle(fahrenheit ? QStringLiteral("IAT (F)") : QStringLiteral("IAT (C)"));
}

void DashboardView::ShowSpeedUnit(const QString& unit) {
  const bool kph = unit == QStringLiteral("KPH");
  setScale(c_.speedo, kph ? 240 : 120, 13);
  c_.speedo->SetGTitle(kph ? QStringLiteral("KPH") : QStringLiteral("MPH"));
  const int step = kph ? 20 : 10;
  // The loop starts at 1 because numeral 0 reads "0" in both units. For KPH, numeral 12 becomes 12
  // × 20 = 240, and adjustSize fits the label to the wider text.
  for (int i = 1; i < 13; ++i) {
    QLabel* numeral = c_.speedoLabels[i];
    numeral->setText(QString::number(i * step));
    numeral->adjustSize();
  }
}

void DashboardView::ShowEconomyDial(bool economy) {
  if (economy) {
    c_.mpgGauge->SetGTitle(QStringLiteral("MPG"));
    setScale(c_.mpgGauge, 50, 10);
  } else {
    c_.mpgGauge->SetGTitle(QStringLiteral("IAC"));
  }
}

void DashboardView::showMil(MilState state) { setTextColour(c_.milLabel, MilColor(state)); }
void DashboardView::feedRevCounter(std::int32_t rpm) { c_.revCounter->SetProgress(rpm); }
void DashboardView::feedSpeedo(std::int32_t roadSpeed) { c_.speedo->SetProgress(roadSpeed); }
void DashboardView::feedCoolantGauge(std::int32_t value) { c_.ctsGauge->SetProgress(value); }
void DashboardView::feedAirTempGauge(std::int32_t value) { c_.atsGauge->SetProgress(value); }
void DashboardView::feedAirflowGauge(std::int32_t value) { c_.afmGauge->SetProgress(value); }
void DashboardView::feedThrottleGauge(std::int32_t value) { c_.tpsGauge->SetProgress(value); }
void DashboardView::feedEconomyGauge(std::int32_t value) { c_.mpgGauge->SetProgress(value); }

// An empty optional never equals `bits`, so the first value a read-out receives always counts as a
// change.
bool DashboardView::changed(Readout readout, std::uint32_t bits) {
  std::optional<std::uint32_t>& given = givenBits_[readout];
  if (given == bits) return false;
  given = bits;
  return true;
}

void DashboardView::showBatteryVolts(float volts) {
  // bit_cast keeps the float's exact bits, so any change at all is seen, including 0 against -0.
  if (!changed(kBattery, std::bit_cast<std::uint32_t>(volts))) return;
  show(c_.battVolts, BatteryVoltsReadout(volts, separator_));
}
void DashboardView::showO2Volts(float volts) {
  if (!changed(kO2, std::bit_cast<std::uint32_t>(volts))) return;
  show(c_.o2Volts, O2VoltsReadout(volts, separator_));
}
void DashboardView::showIgnitionAdvance(std::int32_t degrees) {
  if (!changed(kIgnition, std::bit_cast<std::uint32_t>(degrees))) return;
  show(c_.ignAdvance, IgnitionAdvanceReadout(degrees));
}
void DashboardView::showInjectorPulseWidth(float ms) {
  if (!changed(kInjector, std::bit_cast<std::uint32_t>(ms))) return;
  show(c_.injPulseWidth, TwoDecimalReadout(ms, separator_));
}
void DashboardView::showLongTermTrim(float trim) {
  if (!changed(kLongTermTrim, std::bit_cast<std::uint32_t>(trim))) return;
  show(c_.ltft, TwoDecimalReadout(trim, separator_));
}
void DashboardView::showTotalTrim(float trim) {
  if (!changed(kTotalTrim, std::bit_cast<std::uint32_t>(trim))) return;
  show(c_.tft, TwoDecimalReadout(trim, separator_));
}

// The title is set even when the full scale is refused, and the tick count is never touched here.
void DashboardView::SetAirflowGauge(const std::string& title, int fullScale) {
  c_.afmGauge->SetGTitle(QString::fromStdString(title));
  if (auto refused = c_.afmGauge->SetMaxValue(fullScale)) {
    messages_.post(QString::fromStdString(*refused));
  }
}

void DashboardView::SetEconomyGauge(const std::string& title, int fullScale, int ticks) {
  c_.mpgGauge->SetGTitle(QString::fromStdString(title));
  setScale(c_.mpgGauge, fullScale, ticks);
}

}  // namespace rizazovoz
