#!/usr/bin/env bash
# kelvor.dll for x86-64 and 32-bit x86: cross-built with Debian's MinGW-w64 compilers, the
# whole suite run under Wine (headless, a fresh prefix under build/). clang, llvm and lld
# provide the name generator check, llvm-dlltool and llvm-nm.
set -euo pipefail
cd "$(dirname "$0")/../.."

export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -o DPkg::Lock::Timeout=120 -y -q)
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
seconds() { echo $(( $(date +%s) - $1 )); }

start=$(date +%s)
# wine32 comes from the i386 architecture; Debian 12's wine64 has no wine64 command, and
# the wine package's `wine` runs both 64-bit and 32-bit programs.
need=()
for pkg in g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 \
           clang-14 llvm-14 lld-14 googletest; do
  installed "$pkg" || need+=("$pkg")
done
if ((${#need[@]})); then
  echo "== installing: ${need[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO "${APT[@]}" update
  if ! $SUDO "${APT[@]}" install --no-install-recommends "${need[@]}"; then
    # Without 32-bit Wine the 32-bit module is still built and its tables checked.
    echo "== wine32 could not be installed; the 32-bit tests will not run under Wine"
    need=("${need[@]/wine32:i386}")
    $SUDO "${APT[@]}" install --no-install-recommends ${need[*]}
  fi
fi
echo "== Windows tools ready after $(seconds "$start") s"

export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

step=$(date +%s)
cmake --workflow --preset mingw64
echo "== mingw64 built and tested in $(seconds "$step") s"

step=$(date +%s)
if installed wine32:i386; then
  cmake --workflow --preset mingw32
else
  # The programs cannot run (test discovery runs them after each link), so only the
  # module is built and only the tests that read its tables run.
  cmake --preset mingw32
  cmake --build --preset mingw32 --target kelvor kelvor_msvc_import_library
  ctest --preset mingw32 -R '^Windows\.(ExportTable|ImportsOnly|MsvcImportLibrary)'
fi
echo "== mingw32 built and tested in $(seconds "$step") s"
echo "== Windows step took $(seconds "$start") s"
