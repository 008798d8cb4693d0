#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the installed files with the validators
# desktops and distributions use; with --package it also makes the Debian package and checks it
# with lintian. On a machine with xvfb-run and xprop, the installed program is started from PATH
# and its window's class compared with the menu entry's StartupWMClass.
#   check-install.sh BUILD-DIR [--package]
set -euo pipefail
build=$(cd "$1" && pwd)
package=${2:-}
id=org.velmora.desktop
work=$(mktemp -d)
pid=
cleanup() { [[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

root=$work/root
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/velmora-desktop share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man1/velmora-desktop.1.gz share/doc/velmora-desktop/copyright; do
  [[ -f $prefix/$f ]] || fail "not installed: $f"
done
# The licences live in Debian's copyright file alone.
grep -q "^License: GPL-3+" "$prefix/share/doc/velmora-desktop/copyright" || fail "the copyright file names no GPL-3+"
[[ ! -e $prefix/share/licenses ]] || fail "a licence installed outside the copyright file: $(ls -R "$prefix/share/licenses")"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $icon ]] || fail "no ${size} px icon"
  file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not $size x $size: $(file -b "$icon")"
done

desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name icon $id"
grep -qx "Exec=velmora-desktop" "$desktop" || fail "the menu entry does not start velmora-desktop"

out=$(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
grep -q "^[EWIP]:" <<<"$out" && fail "appstreamcli: $out"
# The metadata, the menu entry and the icons as one tree, as software centres read them.
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"

man=$prefix/share/man/man1/velmora-desktop.1.gz
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null) || fail "man: $out"
[[ -z $out ]] || fail "man: $out"
out=$(zcat "$man" | groff -ww -man -z 2>&1) || fail "groff: $out"
[[ -z $out ]] || fail "groff: $out"
lexgrog "$man" | grep -q ": \"velmora-desktop - " || fail "lexgrog finds no whatis entry: $(lexgrog "$man" 2>&1)"

# Started from PATH the program keeps its files in its data directory, and its window's class
# is the one the menu entry announces, so launchers can tie the two together.
if command -v xvfb-run >/dev/null && command -v xprop >/dev/null; then
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  export HOME=$work/home XDG_DATA_HOME= XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
  got=$(cd "$work" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh -c '
    velmora-desktop & p=$!
    # Until its window is up and it has made the notes file, which it does as it starts.
    for i in $(seq 150); do
      c=$(xprop -name "VELMORA SOFTWARE - Desktop" WM_CLASS 2>/dev/null) &&
        [ -f "$HOME/.local/share/velmora/velds0.tnf" ] && break
      sleep 0.2
    done
    kill $p; wait $p 2>/dev/null; echo "$c"') || true
  [[ $got == *"\"$wmclass\""* ]] || fail "WM_CLASS is '$got', the menu entry says StartupWMClass=$wmclass"
  [[ -f $HOME/.local/share/velmora/velds0.tnf ]] || fail "no notes file in ~/.local/share/velmora"
  [[ $(stat -c %a "$HOME/.local/share/velmora") == 700 ]] || fail "the data directory is not private"
  [[ -z $(ls -A "$work" | grep -v '^root$\|^home$\|^run$') ]] || fail "files left where the program started: $(ls -A "$work")"
fi

if [[ $package == --package ]]; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1) || fail "cpack -G DEB failed"
  deb=$(ls "$work"/deb/velmora-desktop_*.deb)
  # Libraries found in the binary itself, not a hand-written list.
  dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "the package's dependencies lack the Qt libraries"
  # Loaded by name when the export first writes a calendar, so not found in the binary.
  dpkg-deb -f "$deb" Depends | grep -q "libical3" || fail "the package's dependencies lack the iCalendar library"
  # Debian's hardening: position-independent, relocations read-only and bound at start, the
  # stack protector and fortified calls in use, and no compiler notes left.
  dpkg-deb -x "$deb" "$work/unpacked"
  program=$work/unpacked/usr/bin/velmora-desktop
  elf=$(readelf -hlSdW --dyn-syms "$program")
  grep -q "Type: *DYN" <<<"$elf" || fail "the program is not position-independent"
  grep -q "GNU_RELRO" <<<"$elf" || fail "the program has no read-only relocations"
  grep -q "FLAGS.*BIND_NOW" <<<"$elf" || fail "the program's symbols are not bound at start"
  grep -q "__stack_chk_fail" <<<"$elf" || fail "the program has no stack protector"
  grep -q "__[a-z]*_chk@" <<<"$elf" || fail "the program calls no fortified functions"
  grep -q "\.comment" <<<"$elf" && fail "the program keeps a .comment section"
  # Every tag, down to the pedantic ones: the package should give lintian nothing to say.
  out=$(lintian -I --pedantic "$deb" 2>&1) || fail "lintian: $out"
  grep -q "^[EWIPXO]:" <<<"$out" && fail "lintian: $out"
fi
echo "check-install: every installed file passes its validator"
