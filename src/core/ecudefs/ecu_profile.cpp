/*
 * Copies one ECU identity's slot types, address range, kind texts and scaling constants out of
 * DataDefs into an EcuProfile. SlotsRead then derives from that range how many slots the poller
 * reads.
 */
#include "ecudefs/ecu_profile.h"

#include <algorithm>

namespace rizazovoz {

// Rounds the span up to whole blocks of eight, counting a block that starts exactly at the span.
// So span 7 gives 8 slots, span 8 gives 16, and an end below the base counts as span 0, giving 8.
// The result is capped at kSlotCount.
int SlotsRead(const EcuProfile& profile) {
  constexpr int kBlock = 8;  // addresses per read request
  const int span = std::max(profile.endAddress - profile.baseAddress, 0);
  return std::min((span / kBlock + 1) * kBlock, kSlotCount);
}

// Fills every slot type and constant but leaves layoutLoaded false; setting it is left to the
// caller.
EcuProfile MakeEcuProfile(std::string_view id) {
  using I = EcuConstantIndex;
  EcuProfile p;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    p.slotTypes[static_cast<std::size_t>(slot)] = DataDefs::SlotType(id, slot);
  }
  p.baseAddress = DataDefs::baseAddress(id);
  p.endAddress = DataDefs::endAddress(id);
  p.airflowKind = DataDefs::airflowKind(id);
  p.idleAirKind = DataDefs::idleAirKind(id);
  p.egrKind = DataDefs::egrKind(id);
  p.rpmScale = DataDefs::rpmScale(id);
  p.rpmOffset = DataDefs::rpmOffset(id);
  p.tpsScale = DataDefs::tpsScale(id);
  p.tpsVoltScale = DataDefs::tpsVoltScale(id);
  p.speedScale = DataDefs::speedScale(id);
  p.injScale = DataDefs::injScale(id);
  p.unusedConstant10 = static_cast<int>(DataDefs::EcuConstant(id, I::kUnused10));
  p.ctsScale = DataDefs::ctsScale(id);
  p.ctsOffset = DataDefs::ctsOffset(id);
  p.iatScale = DataDefs::iatScale(id);
  p.iatOffset = DataDefs::iatOffset(id);
  p.mpgAverageCount = DataDefs::mpgAverageCount(id);
  p.ignScale = DataDefs::ignScale(id);
  p.ignOffset = DataDefs::ignOffset(id);
  p.o2Divisor = DataDefs::o2Divisor(id);
  p.airflowScale = DataDefs::airflowScale(id);
  p.airflowOffset = DataDefs::airflowOffset(id);
  p.idleScale = DataDefs::idleScale(id);
  p.idleOffset = DataDefs::idleOffset(id);
  p.egrTempScale = DataDefs::egrTempScale(id);
  p.trimScale = DataDefs::trimScale(id);
  p.iacScale = DataDefs::iacScale(id);
  p.iacOffset = DataDefs::iacOffset(id);
  p.iacAdjScale = DataDefs::iacAdjScale(id);
  p.iacAdjOffset = DataDefs::iacAdjOffset(id);
  p.veScale = DataDefs::veScale(id);
  p.veOffset = DataDefs::veOffset(id);
  p.batteryDivisor = DataDefs::batteryDivisor(id);
  p.purgeScale = DataDefs::purgeScale(id);
  p.egrScale = DataDefs::egrScale(id);
  return p;
}

}  // namespace rizazovoz
