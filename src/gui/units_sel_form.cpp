/*
 * Builds the units dialog from two group boxes placed by fixed geometry. Each box holds a pair of
 * radio buttons and a Select button that does nothing. A click on a radio button calls the
 * dashboard's unit setter at once. ShowSettingsInForce runs at the end of construction and checks
 * the pair of buttons that matches the dashboard's settings. Close applies the checked pair again
 * and hides the dialog.
 */
#include "units_sel_form.h"

#include <QGroupBox>

#include "dashboard_form.h"

namespace rizazovoz {
namespace {

QGroupBox* addGroup(QWidget* parent, const char* name, const QString& caption, int x) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(QString::fromLatin1(name));
  // Both groups share their y and size; only x differs, 16 for temperature and 176 for speed, so
  // they sit side by side.
  group->setGeometry(x, 16, 137, 161);
  // "Select" does nothing: the radio buttons apply their unit themselves.
  auto* select = new QPushButton(QStringLiteral("Select"), group);
  select->setObjectName(QString::fromLatin1(name) + QStringLiteral("SelectBtn"));
  select->setGeometry(32, 112, 75, 27);
  return group;
}

QRadioButton* addRadio(QGroupBox* group, const char* name, const QString& caption, int y) {
  auto* radio = new QRadioButton(caption, group);
  radio->setObjectName(QString::fromLatin1(name));
  // Within its group, the first radio button sits at y 32 and the second at y 64.
  radio->setGeometry(24, y, 100, 22);
  return radio;
}

}  // namespace

TUnitsSelForm::TUnitsSelForm(TDashBoardForm& main, QWidget* parent)
    : OptionDialog("UnitsSelForm", QStringLiteral("Units"), 329, 260, parent), main_(main) {
  QGroupBox* temperature = addGroup(this, "TempGroup", QStringLiteral("Temperature"), 16);
  tempF_ = addRadio(temperature, "TempF_RB", QStringLiteral("degs F"), 32);
  tempC_ = addRadio(temperature, "TempC_RB", QStringLiteral("degs C"), 64);
  QGroupBox* speed = addGroup(this, "SpeedGroup", QStringLiteral("Speed"), 176);
  kph_ = addRadio(speed, "KPK_RB", QStringLiteral("KPH"), 32);
  mph_ = addRadio(speed, "MPH_RB", QStringLiteral("MPH"), 64);

  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("UnitsSelectBtn"));
  close->setGeometry(127, 200, 75, 27);
  // As the default button, Close is pressed by Enter, so Enter applies the checked units and hides
  // the dialog.
  close->setDefault(true);

  connect(tempF_, &QRadioButton::clicked, this,
          [this] { main_.ApplyTemperatureUnit(QStringLiteral("F")); });
  connect(tempC_, &QRadioButton::clicked, this,
          [this] { main_.ApplyTemperatureUnit(QStringLiteral("C")); });
  connect(kph_, &QRadioButton::clicked, this,
          [this] { main_.ApplySpeedUnit(QStringLiteral("KPH")); });
  connect(mph_, &QRadioButton::clicked, this,
          [this] { main_.ApplySpeedUnit(QStringLiteral("MPH")); });
  connect(close, &QPushButton::clicked, this, &TUnitsSelForm::UnitsSelectBtnClick);
  // Tab goes through the choices first, then the buttons.
  setTabOrder(tempF_, tempC_);
  setTabOrder(tempC_, kph_);
  setTabOrder(kph_, mph_);
  setTabOrder(mph_, close);
  ShowSettingsInForce();
}

void TUnitsSelForm::ShowSettingsInForce() {
  const DisplaySettings& display = main_.displaySettings();
  // The units as the dashboard applies them: "F" and "KPH", anything else is C and MPH.
  (display.tempUnits == "F" ? tempF_ : tempC_)->setChecked(true);
  (display.speedUnits == "KPH" ? kph_ : mph_)->setChecked(true);
  (tempF_->isChecked() ? tempF_ : tempC_)->setFocus();
}

void TUnitsSelForm::UnitsSelectBtnClick() {
  // The constructor checks one button of each pair, and radio buttons in one group exclude each
  // other. So exactly one of each pair is checked, and each ternary sends the shown choice.
  main_.ApplyTemperatureUnit(tempF_->isChecked() ? QStringLiteral("F") : QStringLiteral("C"));
  main_.ApplySpeedUnit(mph_->isChecked() ? QStringLiteral("MPH") : QStringLiteral("KPH"));
  hide();
}

}  // namespace rizazovoz
