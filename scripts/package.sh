#!/usr/bin/env bash
# Builds the Debian package of the program in a Release build of its own (build-package/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Debian's hardening, as its own packages are built: the flags dpkg-buildflags gives (fortified
# functions, stack protector, read-only relocations), with every symbol bound at start (bindnow).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-package -j"$(nproc)" --target kurvix
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/kurvix_*.deb
