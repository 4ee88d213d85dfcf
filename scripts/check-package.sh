#!/usr/bin/env bash
# Builds the Debian package in a built folder (default build/release), checks what it
# holds and what it depends on, installs it (with apt when run as root, so that its
# dependencies are met from the system; else unpacked into a fresh folder), and runs the
# installed programs: both print the version the package carries, and varned-cli checks a
# copy of the sample.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build/release}")

fail() {
  echo "package: $*" >&2
  exit 1
}

work=$(mktemp -d)
installed_here=""
cleanup() {
  rm -rf "$work"
  if [ -n "$installed_here" ]; then dpkg -r varn-editor >/dev/null || true; fi
}
trap cleanup EXIT

rm -f "$build"/varn-editor_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$build"/varn-editor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no varn-editor_*.deb in $build"
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "varn-editor_${version}_${arch}.deb" ] || fail "unexpected file name $deb"
[ "$(dpkg-deb -f "$deb" Package)" = varn-editor ] || fail "the package is not named varn-editor"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# What the programs load, as dpkg-shlibdeps found it.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libqt6gui6 libqt6core6 'libre2-[0-9]' 'libstdc\+\+6' libc6; do
  grep -Eq "(^|, )$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Exactly the programs and their desktop files; no tests, libraries or benchmarks.
expected=(
  ./usr/bin/varned
  ./usr/bin/varned-cli
  ./usr/share/applications/varned.desktop
  ./usr/share/icons/hicolor/scalable/apps/varned.svg
  ./usr/share/man/man1/varned.1
  ./usr/share/man/man1/varned-cli.1
  ./usr/share/mime/packages/varned.xml
)
for size in 16 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/varned.png")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/contents"
diff -u "$work/expected" "$work/contents" || fail "the package holds other files than expected (- missing, + extra)"

tree="$work/unpacked"
dpkg-deb -x "$deb" "$tree"
if command -v file >/dev/null; then
  for program in varned varned-cli; do
    if file "$tree/usr/bin/$program" | grep -q 'not stripped'; then fail "$program is not stripped"; fi
  done
  for size in 16 32 48 64 128 256; do
    png="$tree/usr/share/icons/hicolor/${size}x${size}/apps/varned.png"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a ${size}x${size} PNG"
  done
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tree/usr/share/applications/varned.desktop" || fail "the desktop entry is not valid"
fi
grep -qx 'MimeType=application/x-varn-project;' "$tree/usr/share/applications/varned.desktop" \
  || fail "the desktop entry does not open project files"
# The MIME type as a desktop reads it: the database built from the package's file alone
# knows .vep files.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages"
  cp "$tree/usr/share/mime/packages/varned.xml" "$work/mime/packages/"
  XDG_DATA_HOME="$work" update-mime-database "$work/mime" 2>"$work/mime.log"
  [ ! -s "$work/mime.log" ] || { cat "$work/mime.log"; fail "update-mime-database complained"; }
  grep -qx 'application/x-varn-project:\*\.vep' "$work/mime/globs" || fail "no *.vep glob in the MIME database"
fi

# Run from the system when root may install it there, else from the unpacked folder.
bin="$tree/usr/bin"
if [ "$(id -u)" -eq 0 ]; then
  dpkg-query -W -f='${Status}' varn-editor 2>/dev/null | grep -q "install ok installed" \
    || installed_here=yes
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends --reinstall "$deb" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get could not install $deb"; }
  bin=/usr/bin
  # The triggers of the MIME and desktop databases ran.
  if [ -d /usr/share/mime/packages ] && command -v update-mime-database >/dev/null; then
    [ -f /usr/share/mime/application/x-varn-project.xml ] || fail "the system's MIME database lacks the project type"
  fi
  if command -v update-desktop-database >/dev/null; then
    grep -q '^application/x-varn-project=.*varned.desktop' /usr/share/applications/mimeinfo.cache \
      || fail "the system's desktop database does not open project files with varned"
  fi
fi

[ "$("$bin/varned-cli" --version)" = "varned-cli $version" ] || fail "varned-cli --version is not $version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$bin/varned" --version)" = "varned $version" ] \
  || fail "varned --version is not $version"
cp -r sample "$work/sample"
status=0
(cd "$work/sample" && "$bin/varned-cli" check projects/demo.vep) >"$work/check.log" 2>&1 || status=$?
if [ "$status" -gt 1 ]; then
  cat "$work/check.log"
  fail "the installed varned-cli could not check the sample (exit $status)"
fi
echo "package: $(basename "$deb") built, installed and checked ($(tail -n 1 "$work/check.log"))"
