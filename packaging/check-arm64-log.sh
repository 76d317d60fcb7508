#!/usr/bin/env bash
# Runs rizazovoz-log built for arm64 under qemu-aarch64-static beside the build machine's own
# and compares their rows:
#  - a capture of the simulated ECU, recorded by the native build and replayed by both at
#    "max" pace: the replay runs on a clock that moves only when the link has settled, so
#    every row must be the same, byte for byte (decoding, units and number formatting);
#  - a live run of the simulated ECU, which follows the steady clock: under emulation its
#    answers come a little later and a value may be sampled a moment apart, so the header
#    and the time line of the rows must agree, not every value.
#
#   packaging/check-arm64-log.sh NATIVE_RIZAZOVOZ_LOG ARM64_RIZAZOVOZ_LOG
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 NATIVE_RIZAZOVOZ_LOG ARM64_RIZAZOVOZ_LOG" >&2; exit 2; }
native=$(realpath "$1")
arm64=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The cross compiler's tree holds the arm64 C and C++ runtime.
run_arm64() { qemu-aarch64-static -L /usr/aarch64-linux-gnu "$arm64" "$@"; }
# The header without its second line, the time the log began.
header() { sed -n '1p;3p' "$1"; }
elapsed() { tail -n +4 "$1" | cut -d, -f1; }
failed=0
fail() { echo "arm64: $*" >&2; failed=1; }

"$native" --simulate --duration 3 --capture sim.cap --quiet --out native-live.csv 2>/dev/null
run_arm64 --simulate --duration 3 --quiet --out - >arm64-live.csv 2>/dev/null
rows=$(elapsed native-live.csv | wc -l)
[ "$rows" -ge 5 ] || fail "the native build wrote $rows rows in 3 s of the simulated ECU"
[ "$(header arm64-live.csv)" = "$(header native-live.csv)" ] || fail "the live headers differ"
# A slower start may cost the emulated run its last row, never more.
arm64_rows=$(elapsed arm64-live.csv | wc -l)
if [ "$arm64_rows" -lt $((rows - 1)) ] ||
   [ "$(elapsed arm64-live.csv)" != "$(elapsed native-live.csv | head -n "$arm64_rows")" ]; then
  fail "the live rows' time lines differ"
  diff native-live.csv arm64-live.csv >&2 || true
fi

"$native" --replay sim.cap --speed max --quiet --out native-replay.csv 2>/dev/null
run_arm64 --replay sim.cap --speed max --quiet --out - >arm64-replay.csv 2>/dev/null
[ "$(elapsed native-replay.csv | wc -l)" -ge 5 ] || fail "the replay gave too few rows"
if ! diff native-replay.csv arm64-replay.csv >&2; then fail "the replayed rows differ"; fi

[ $failed -eq 0 ] && echo "arm64: $arm64_rows live rows as the native build's, $(elapsed arm64-replay.csv | wc -l) replayed rows identical"
exit $failed
