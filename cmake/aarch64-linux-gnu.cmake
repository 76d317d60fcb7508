# Cross build for 64-bit ARM Linux (a Raspberry Pi 3, 4 or 5 on a 64-bit Debian 12 or
# Raspberry Pi OS) with Debian's cross compiler, crossbuild-essential-arm64:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#     -DRIZAZOVOZ_BUILD_GUI=OFF -DRIZAZOVOZ_BUILD_TESTS=OFF -DRIZAZOVOZ_BUILD_BENCH=OFF
# Only the Qt-free programs build so; their one library from outside, CLI11, is header-only
# and comes from the build machine's include path.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
# Programs run on the build machine; libraries come from the target's tree. Headers may come
# from either: CLI11's lie on the build machine's /usr/include.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(RIZAZOVOZ_DEB_ARCHITECTURE arm64 CACHE STRING "")
