# Shared by run.sh and test.sh: installs what is missing from Debian's
# packages and builds everything into ./build.
set -euo pipefail

VEXA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
VEXA_BUILD="${VEXA_BUILD:-$VEXA_ROOT/build}"

vexa_packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev
  libzip-dev libexpat1-dev zlib1g-dev liblzma-dev
  libgtest-dev libgmock-dev
  mame mame-data
  # The archive and disk tests make their fixtures with the real tools:
  # 7zz for 7-Zip archives, chdman for CHD files.
  7zip mame-tools
  fonts-noto-cjk
  xvfb xauth
  # What MAME finds on a file system that ignores case is tested on a real
  # one: an exFAT image on a loop device, mounted through FUSE.
  exfatprogs exfat-fuse
  # The window tests need a window manager to place and stack the windows,
  # and read the X server's view with xwininfo and xprop; xdotool moves a
  # window as a user would.
  openbox x11-utils xdotool
  # The installation checks: the desktop validators, and what cpack needs
  # to read the package's dependencies from the programs.
  desktop-file-utils appstream dpkg-dev file
)

vexa_install_missing() {
  local missing=()
  for p in "${vexa_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

vexa_build() {
  # A compiler cache, when the machine has one, lets several checkouts share
  # their object files; the build does not need it.
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$VEXA_ROOT" -B "$VEXA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$VEXA_BUILD" -j"$(nproc)"
}

# Only tools/fuzz.sh needs these: clang with libFuzzer and the sanitizer
# runtimes. The normal build and CI do without them.
vexa_fuzz_packages=(clang libfuzzer-14-dev libclang-rt-14-dev)

vexa_install_fuzz_tools() {
  local vexa_packages=("${vexa_fuzz_packages[@]}")
  vexa_install_missing
}
