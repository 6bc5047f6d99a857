#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder, unpacks it
# into a temporary root, and checks the package as a user's machine gets it:
# its control data (dependencies found by dpkg-shlibdeps, maintainer,
# section), and its curvix-cli drawing the example document into a PNG with
# the system's Qt alone.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR help|nohelp (whether the help file is built)
set -uo pipefail
build=$1
source_dir=$2
with_help=${3:-help}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB failed"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  cat "$work/cpack.log"
  echo "FAIL: cpack made no single .deb: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "Package: ${deb##*/}"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- the control data ---
control=$(dpkg-deb --field "$deb")
echo "$control"
field() { sed -n "s/^$1: //p" <<<"$control"; }
[ "$(field Package)" = curvix ] || fail "the package is not named curvix"
[ -n "$(field Maintainer)" ] || fail "the package names no maintainer"
[ "$(field Section)" = math ] || fail "the package's section is not math"
[ -n "$(field Description)" ] || fail "the package has no description"
depends=$(field Depends)
for library in libc6 'libqt6gui6' 'libqt6widgets6' 'libqt6svg6' 'libqt6printsupport6' 'libchm1'; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends does not name $library: $depends"
done

# --- what it unpacks ---
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
installed=(usr/bin/curvix usr/bin/curvix-cli
           usr/share/applications/io.github.curvix.Curvix.desktop
           usr/share/mime/packages/curvix.xml usr/share/icons/hicolor/scalable/apps/curvix.svg
           usr/share/man/man1/curvix-cli.1.gz usr/share/bash-completion/completions/curvix-cli)
[ "$with_help" = help ] && installed+=(usr/share/curvix/Curvix.chm)
for f in "${installed[@]}"; do
  [ -s "$root/$f" ] || fail "the package does not hold /$f"
done
# Nothing of the build tree (tests, benchmarks) goes into the package.
extra=$(dpkg-deb --contents "$deb" | grep -E '_tests|bench_|fuzz_|/include/' || true)
[ -z "$extra" ] || fail "the package holds build-only files: $extra"

# --- the unpacked command-line tool draws a document with the system's Qt ---
picture=$work/example.png
if [ -x "$root/usr/bin/curvix-cli" ]; then
  mkdir -m 700 "$work/runtime"
  env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
    "$root/usr/bin/curvix-cli" render "$source_dir/tests/core/file/data/example.cvx" \
    --size 320x240 -o "$picture" || fail "the unpacked curvix-cli render failed"
  if [ -s "$picture" ]; then
    magic=$(od -An -tx1 -N8 "$picture" | tr -d ' \n')
    [ "$magic" = 89504e470d0a1a0a ] || fail "render wrote no PNG (begins $magic)"
    size=$(od -An -tx1 -j16 -N8 "$picture" | tr -d ' \n')
    [ "$size" = 00000140000000f0 ] || fail "the PNG is not 320x240 (IHDR $size)"
  else
    fail "render wrote no picture"
  fi
  # It runs on the system's libraries, not on anything of the build tree.
  if ldd "$root/usr/bin/curvix-cli" | grep -q -e "$build" -e 'not found'; then
    fail "curvix-cli needs libraries outside the system: $(ldd "$root/usr/bin/curvix-cli")"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the Debian package failed"
  exit 1
fi
echo "The Debian package holds Curvix and its dependencies, and its curvix-cli draws a document"
