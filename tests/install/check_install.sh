#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR and checks what a distribution would ship: the
# executable and its data where the layout puts them, the desktop entry and metainfo passing
# their validators (where installed), the icons, the man page, and the installed executable
# printing its version and playing a headless level from the installed assets.
# Usage: check_install.sh CMAKE BUILD_DIR PREFIX BINDIR DATADIR MANDIR "ICON SIZES"
set -euo pipefail
cmake=$1 build=$2 prefix=$3 bindir=$4 datadir=$5 mandir=$6 sizes=$7

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest "$cmake" --install "$build" >/dev/null
root=$dest$prefix
app=org.pouncegame.Pounce

fail() { echo "install: $*" >&2; exit 1; }
need() { [[ -f $root/$1 ]] || fail "$1 is not installed (under $prefix)"; }

[[ -x $root/$bindir/pounce ]] || fail "$bindir/pounce is not installed as an executable"
need "$datadir/pounce/assets/house.json"
need "share/applications/$app.desktop"
need "share/metainfo/$app.metainfo.xml"
need "$mandir/man6/pounce.6"
need "share/doc/pounce/LICENSE"
for size in $sizes; do need "share/icons/hicolor/${size}x${size}/apps/pounce.png"; done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$app.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml"
fi

# Nothing but the install's own data folder may serve: no override, and a working folder with
# no assets beside it.
cd "$dest"
version=$(env -u POUNCE_ASSETS "$root/$bindir/pounce" --version)
[[ $version == "pounce "* ]] || fail "--version printed \"$version\""
events=$(env -u POUNCE_ASSETS "$root/$bindir/pounce" --level 2 --headless --frames 10 --events -)
grep -q '"type":"scene"' <<<"$events" || fail "the installed game loaded no scene"

# A desktop matches a window to its launcher by the class the entry names.
class=$(sed -n 's/^StartupWMClass=//p' "$root/share/applications/$app.desktop")
[[ -n $class ]] || fail "the desktop entry names no StartupWMClass"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 3 -nolisten tcp 3>"$dest/display" 2>/dev/null &
  server=$!
  for _ in $(seq 100); do [[ -s $dest/display ]] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$dest/display")
  env -u POUNCE_ASSETS "$root/$bindir/pounce" --data-dir "$dest/data" --frames 1200 2>/dev/null &
  game=$!
  found=$(timeout 30 xdotool search --sync --classname "^$class\$" || true)
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  kill "$server"
  [[ -n $found ]] || fail "no window of class \"$class\" opened"
fi
echo "install: $prefix/$bindir/pounce plays from $prefix/$datadir/pounce/assets"
