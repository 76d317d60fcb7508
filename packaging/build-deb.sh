#!/usr/bin/env bash
# Builds the Debian package rizazovoz_<version>_amd64.deb into build-deb/ from a release
# build (the programs only, with Debian's hardening flags), then checks it with lintian and
# the menu entry and AppStream data with their validators.
#
#   packaging/build-deb.sh [BUILD_DIR]   (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${RIZAZOVOZ_BUILD_PACKAGES[@]}" dpkg-dev fakeroot file lintian
build=${1:-build-deb}

# Debian's flags for hardening (stack protector, fortify, relro, bindnow) and -O2, without
# debug information: the package ships its programs stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS | sed 's/-g\b//g') $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
  -DRIZAZOVOZ_BUILD_TESTS=OFF -DRIZAZOVOZ_BUILD_BENCH=OFF >/dev/null
# One build at a time on a shared machine.
flock /tmp/rizazovoz-build.lock cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
(cd "$build" && rm -f rizazovoz_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/rizazovoz_*.deb)

desktop-file-validate "$build/packaging/rizazovoz.desktop"
appstreamcli validate --no-net packaging/org.rizazovoz.rizazovoz.metainfo.xml
echo "== lintian $deb"
lintian --info "$deb"  # fails on errors only; warnings are printed
echo "Built $deb ($(du -k "$deb" | cut -f1) KiB). Install it with: sudo apt install ./$deb"
