#!/usr/bin/env bash
# Installs the Debian packages a step needs, only when some are missing, so a ready machine
# starts at once.   ensure-packages.sh build|test|bench|fuzz
set -euo pipefail
# Fonts: Liberation for the classic outline faces; the X bitmap fonts (xfonts-base: the small
# fixed faces, xfonts-75dpi: Helvetica) for the classic small faces.
# xdotool moves the real pointer in the X tests of the held pointer; openbox is the window
# manager of the X tests that need one, metacity a second one whose frames differ from openbox's. weston (a headless
# compositor) and qt6-wayland (Qt's Wayland platform) run the program on Wayland in the tests of
# how it starts; xrandr (x11-xserver-utils) splits the X test screen into two monitors.
# The screen-reader test reads the program's accessible tree over AT-SPI on a private session
# bus: the bus and its launcher (dbus-daemon, at-spi2-core) and the Python client (python3-pyatspi);
# the notes book's keys test reads the screen with imagemagick.
# libical-dev writes and reads the iCalendar export of the notes; libfontconfig-dev lets the
# window layer choose how the outline faces are hinted; zlib1g-dev lets it unpack the bitmap face files;
# libpng-dev lets it read its own pictures without the toolkit's search through the image plug-ins.
# The install test checks the installed files and the package with desktop-file-utils,
# appstream, man-db and lintian, and reads the window class with xprop (x11-utils). The package
# is made from the program's build, so dpkg-dev and file, with which cpack finds the package's
# dependencies, come with the build.
# The start-up benchmark runs the program under openbox and watches its first paint through the
# X damage extension.
build=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libxcb-xfixes0-dev libfontconfig-dev zlib1g-dev libpng-dev libgtest-dev libical-dev
       fonts-liberation2 fonts-dejavu-core xfonts-base xfonts-75dpi dpkg-dev file)
test_extra=(xvfb xauth xdotool openbox metacity dbus-daemon at-spi2-core python3-pyatspi weston qt6-wayland x11-xserver-utils
            x11-utils desktop-file-utils appstream man-db groff-base lintian imagemagick)
# xrestop reads the X server's resources for our client in the soak.
bench_extra=(xvfb xauth libbenchmark-dev openbox xdotool x11-utils libxcb-damage0-dev xrestop)
# libFuzzer comes with clang's runtime libraries; the symbolizer names the lines of a finding.
fuzz_extra=(clang libclang-rt-14-dev llvm)
case "${1:-build}" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${build[@]}" "${test_extra[@]}") ;;
  bench) wanted=("${build[@]}" "${bench_extra[@]}") ;;
  fuzz) wanted=("${build[@]}" "${fuzz_extra[@]}") ;;
  *) echo "usage: $0 build|test|bench|fuzz" >&2; exit 2 ;;
esac
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0
echo "Installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [[ -t 0 ]]; then
  sudo=(sudo)
else
  echo "These Debian packages are missing and installing them needs administrator rights:" >&2
  echo "  ${missing[*]}" >&2
  echo "Run as root (or with sudo):  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
