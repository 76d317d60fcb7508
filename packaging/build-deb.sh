#!/usr/bin/env bash
# Builds the Debian packages from release builds (the programs only, with Debian's hardening
# flags) and checks them with lintian, the menu entry and AppStream data with their
# validators:
#  - BUILD_DIR/rizazovoz-log_<version>_amd64.deb: the logger without a screen, the simulated
#    ECU and the udev rule, needing only the C++ runtime;
#  - BUILD_DIR/rizazovoz_<version>_amd64.deb: the window program, which depends on it;
#  - BUILD_DIR-arm64/rizazovoz-log_<version>_arm64.deb: the logger cross-built for 64-bit ARM
#    (a Raspberry Pi in the car) with Debian's cross compiler.
#
#   packaging/build-deb.sh [BUILD_DIR]   (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${RIZAZOVOZ_BUILD_PACKAGES[@]}" dpkg-dev fakeroot file lintian
build=${1:-build-deb}
build_arm64=$build-arm64
jobs=$(nproc 2>/dev/null || echo 2)

# Debian's flags for hardening (stack protector, fortify, relro, bindnow) and -O2, without
# debug information: the packages ship their programs stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
release_build() {  # release_build DIR ARCH CMAKE_OPTION...
  local dir=$1 arch=$2; shift 2
  local cxxflags ldflags
  cxxflags="$(DEB_HOST_ARCH=$arch dpkg-buildflags --get CXXFLAGS | sed 's/-g\b//g')"
  cxxflags+=" $(DEB_HOST_ARCH=$arch dpkg-buildflags --get CPPFLAGS)"
  ldflags="$(DEB_HOST_ARCH=$arch dpkg-buildflags --get LDFLAGS)"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    -DRIZAZOVOZ_BUILD_TESTS=OFF -DRIZAZOVOZ_BUILD_BENCH=OFF "$@" >/dev/null
  # One build at a time on a shared machine.
  flock /tmp/rizazovoz-build.lock cmake --build "$dir" -j "$jobs"
  (cd "$dir" && rm -f ./*.deb && cpack -G DEB >/dev/null)
}

release_build "$build" amd64
# dpkg-shlibdeps cannot read the cross compiler's libraries: the arm64 package takes the
# native one's dependencies, the same C++ runtime built from the same sources.
log_deb=$(ls "$build"/rizazovoz-log_*_amd64.deb)
log_depends=$(dpkg-deb --field "$log_deb" Depends)
release_build "$build_arm64" arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DRIZAZOVOZ_BUILD_GUI=OFF "-DRIZAZOVOZ_LOG_DEPENDS=$log_depends"

desktop-file-validate "$build/packaging/rizazovoz.desktop"
desktop-file-validate "$build/packaging/rizazovoz-viewer.desktop"
appstreamcli validate --no-net packaging/org.rizazovoz.rizazovoz.metainfo.xml
debs=("$build"/rizazovoz-log_*_amd64.deb "$build"/rizazovoz_*_amd64.deb
      "$build_arm64"/rizazovoz-log_*_arm64.deb)
for deb in "${debs[@]}"; do
  echo "== lintian $deb"
  lintian --info "$deb"  # fails on errors only; warnings are printed
done
echo "Built:"
for deb in "${debs[@]}"; do echo "  $deb ($(du -k "$deb" | cut -f1) KiB)"; done
echo "Install both on this machine with: sudo apt install ./${debs[0]} ./${debs[1]}"
