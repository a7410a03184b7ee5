#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build to a fresh prefix as a packager would and runs the installed game: it finds
# its data where the install put it, never in the source tree, and the desktop's files are there
# and valid.   install_test.sh BUILD_DIR SOURCE_DIR BINDIR DATADIR MANDIR
set -euo pipefail
build=$1 source=$2 bindir=$3 datadir=$4 mandir=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/$bindir/threeroads"
for f in "$game" "$prefix/$datadir/cars/car0.json" "$prefix/share/applications/threeroads.desktop" \
  "$prefix/share/metainfo/net.threeroads.ThreeRoads.metainfo.xml" \
  "$prefix/share/icons/hicolor/48x48/apps/threeroads.png" \
  "$prefix/share/icons/hicolor/scalable/apps/threeroads.svg" "$prefix/$mandir/man6/threeroads.6"; do
  [ -e "$f" ] || fail "$f was not installed"
done
if readelf -S "$game" | grep -q '\.debug_info'; then fail "the installed binary is not stripped"; fi
"$game" --version | grep -Eq '^threeroads [0-9]+\.[0-9]+' || fail "--version does not answer"

run() {
  (cd "$prefix" && env -u THREEROADS_ASSETS SDL_AUDIODRIVER=dummy "$game" --headless --level 1 \
    --frames 10 --prefs "$prefix/prefs.sqlite" --state-dir "$prefix/state" 2>"$prefix/err")
}
run || { cat "$prefix/err" >&2; fail "the installed game did not run"; }
if grep -q "not found\|cannot be read" "$prefix/err"; then
  cat "$prefix/err" >&2
  fail "the installed game did not find its data"
fi
# With its data gone, the installed game says so; it does not fall back on the source tree.
rm -rf "${prefix:?}/$datadir"
run || true
grep -q "data files were not found" "$prefix/err" || fail "a missing data folder was not reported"
if grep -qF "$source/assets" "$prefix/err"; then
  fail "the installed game looked in the source tree: $(cat "$prefix/err")"
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/threeroads.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic \
    "$prefix/share/metainfo/net.threeroads.ThreeRoads.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$prefix/share/metainfo/net.threeroads.ThreeRoads.metainfo.xml"
fi
echo "install test: installed under $bindir and $datadir, ran, and found its data"
