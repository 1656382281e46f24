#!/usr/bin/env bash
# The Debian package of the game, in three steps that ctest runs in order:
#   deb.sh build    BUILD_DIR OUT_DIR   cpack makes the .deb into OUT_DIR
#   deb.sh contents BUILD_DIR OUT_DIR   its files (dpkg-deb -c) and its fields (dpkg-deb -f)
#   deb.sh validate BUILD_DIR OUT_DIR   unpacked as apt installs it: the desktop entry and the
#                                       metainfo pass Debian's validators, the icons are the
#                                       sizes they claim, the game runs and tells its version
# Exits 77 (ctest's "skipped") with a message when a validator is not installed.
set -euo pipefail
step="$1" build="$2" out="$3"
app_id=io.github.quillmere.Quillmere

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The version the build was configured with: project(VERSION), read back from CPack's config.
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
deb="$out/quillmere_${version}_$(dpkg --print-architecture).deb"

case "$step" in
build)
  rm -rf "$out"
  mkdir -p "$out"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
  [ -f "$deb" ] || { ls -l "$out" >&2; fail "cpack made no $deb"; }
  echo "built $deb ($(stat -c %s "$deb") bytes)"
  ;;

contents)
  [ -f "$deb" ] || fail "no $deb (package.deb_builds makes it)"
  # Every file of the package, and nothing else: no library, font or stray build file rides along.
  expected=(
    ./usr/games/quillmere
    ./usr/share/applications/$app_id.desktop
    ./usr/share/metainfo/$app_id.metainfo.xml
    ./usr/share/icons/hicolor/48x48/apps/quillmere.png
    ./usr/share/icons/hicolor/64x64/apps/quillmere.png
    ./usr/share/icons/hicolor/128x128/apps/quillmere.png
    ./usr/share/icons/hicolor/256x256/apps/quillmere.png
    ./usr/share/icons/hicolor/512x512/apps/quillmere.png
    ./usr/share/icons/hicolor/scalable/apps/quillmere.svg
    ./usr/share/man/man6/quillmere.6.gz
    ./usr/share/doc/quillmere/copyright
  )
  listing="$(dpkg-deb -c "$deb")"
  files="$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)"
  want="$(printf '%s\n' "${expected[@]}" | sort)"
  if [ "$files" != "$want" ]; then
    echo "$want" >"$out/files.want"
    echo "$files" >"$out/files.got"
    diff "$out/files.want" "$out/files.got" >&2 || true
    fail "the package's files differ from the list above (< missing, > unexpected)"
  fi
  # The game is executable by everyone, the rest readable; every entry belongs to root.
  grep -q '^-rwxr-xr-x root/root .* \./usr/games/quillmere$' <<<"$listing" || fail "the game is not -rwxr-xr-x root/root"
  if awk '$2 != "root/root"' <<<"$listing" | grep -q .; then fail "entries not owned by root/root"; fi

  # The fields apt reads. Dependencies are Debian's packages: SDL2 and its image and font
  # libraries and the C++ runtime (from dpkg-shlibdeps), and a font to draw the text with.
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = quillmere ] || fail "Package is '$(field Package)'"
  [ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
  [ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
  [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
  depends="$(field Depends)"
  echo "Depends: $depends"
  for dep in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 'fonts-quicksand | fonts-dejavu-core'; do
    # Each as a whole item of the comma-separated list, with or without a version.
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *(.*$//' | grep -qxF "$dep" || fail "Depends lacks $dep"
  done
  echo "$(wc -l <<<"$files") files, as listed; the fields and dependencies are as expected"
  ;;

validate)
  [ -f "$deb" ] || fail "no $deb (package.deb_builds makes it)"
  root="$out/root"
  rm -rf "$root"
  dpkg-deb -x "$deb" "$root"
  # The game as installed: from /usr/games, telling the version the package carries.
  got="$("$root/usr/games/quillmere" --version)"
  [ "$got" = "quillmere $version" ] || fail "--version printed '$got', the package is $version"
  # Its data folder is the player's, $XDG_DATA_HOME/Fernglow/Quillmere, else under
  # ~/.local/share, also when the variable is empty or relative (which counts as unset).
  home="$out/home"
  for xdg in unset "" relative/share "$home/xdg"; do
    rm -rf "$home"
    mkdir -p "$home"
    if [ "$xdg" = unset ]; then
      (cd "$home" && env -u XDG_DATA_HOME HOME="$home" "$root/usr/games/quillmere" --headless --frames 1 2>/dev/null)
    else
      (cd "$home" && env XDG_DATA_HOME="$xdg" HOME="$home" "$root/usr/games/quillmere" --headless --frames 1 2>/dev/null)
    fi
    want="$home/.local/share/Fernglow/Quillmere/prefs.json"
    [ "$xdg" = "$home/xdg" ] && want="$home/xdg/Fernglow/Quillmere/prefs.json"
    [ -f "$want" ] || { find "$home" >&2; fail "with XDG_DATA_HOME '$xdg' the game kept no $want"; }
  done
  # Each icon is a PNG of the size its folder names.
  for size in 48 64 128 256 512; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/quillmere.png"
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    w=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
    h=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
    [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$png is ${w}x$h"
  done
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$root/usr/share/icons/hicolor/scalable/apps/quillmere.svg" ||
    fail "the scalable icon is no SVG"
  # The manual page reads as one (man takes the compressed page as it is installed).
  zcat "$root/usr/share/man/man6/quillmere.6.gz" | grep -q '^\.TH QUILLMERE 6 .*"Quillmere '"$version"'"' ||
    fail "the manual page's title line lacks the version $version"
  # The metainfo's release is the package's version.
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo has no release $version"

  # Debian's validators, where they are installed (./test.sh installs them).
  skipped=()
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
    echo "desktop-file-validate: the desktop entry passes"
  else
    skipped+=("desktop-file-validate (Debian package desktop-file-utils)")
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
      fail "appstreamcli validate --no-net"
    # And with the files round it: the desktop entry it names is there.
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree --no-net"
    echo "appstreamcli validate --no-net: the metainfo passes"
  else
    skipped+=("appstreamcli (Debian package appstream)")
  fi
  if [ "${#skipped[@]}" -ne 0 ]; then
    echo "SKIPPED: not installed: ${skipped[*]}; the other checks passed"
    exit 77
  fi
  ;;

*)
  fail "unknown step $step (build, contents or validate)"
  ;;
esac
