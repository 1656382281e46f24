#!/usr/bin/env bash
# Builds Quillmere (release preset) and starts it in a window. Installs the Debian packages it
# needs first when they are missing. Arguments are passed to the game.
#   ./run.sh                 play
#   ./run.sh --seed 7        play with a fixed seed
#   ./run.sh --headless ...  no window needed (see README.md)
#   ./run.sh web [PORT]      the browser build, served at http://127.0.0.1:8080/
#   ./run.sh package         the Debian package, build/release/quillmere_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if [ "${1:-}" = "web" ]; then
  # Builds the browser version and serves it on the loopback address (port as 2nd argument).
  source tools/ci/packages.sh
  qm_ensure_packages cmake ninja-build emscripten nodejs fonts-quicksand nlohmann-json3-dev libfmt-dev
  tools/web/build.sh
  exec node tools/web/serve.js build/web/site "${2:-8080}"
fi

if [ "${1:-}" = "package" ]; then
  # Builds the release preset, then the .deb from it (apt install ./build/release/quillmere_*.deb).
  source tools/ci/packages.sh
  qm_ensure_packages "${QM_RUN_PACKAGES[@]}"
  cmake --preset release
  cmake --build --preset release
  cpack --preset release  # the same as cpack -G DEB in build/release
  exit 0
fi

source tools/ci/packages.sh
qm_ensure_packages "${QM_RUN_PACKAGES[@]}"

cmake --preset release
cmake --build --preset release

needs_display=1
for arg in "$@"; do
  case "$arg" in
    --headless | --help | -h | --version) needs_display=0 ;;
  esac
done

if [ "$needs_display" -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'EOF'
run.sh: the game is built, but there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it headless instead, driven by JSON lines on standard input:
  build/release/quillmere --headless --control
for example:
  printf '%s\n' '{"cmd":"state"}' '{"cmd":"quit"}' | build/release/quillmere --headless --control
EOF
  exit 3
fi

exec build/release/quillmere "$@"
