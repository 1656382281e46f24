#!/usr/bin/env bash
# Builds the browser version with Debian's Emscripten (em++ 3.1.6) into build/web/site:
# quillmere.js + quillmere.wasm, the page, its manifest and icons, the service worker and the
# game's font (from Debian's fonts-quicksand). Incremental (CMake + Ninja under build/web/cmake).
#   tools/web/build.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

for tool in em++ emcmake node ninja cmake; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "web build: $tool not found (apt-get install emscripten nodejs ninja-build cmake)" >&2
    exit 1
  fi
done
font=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
if [ ! -f "$font" ]; then
  echo "web build: $font not found (apt-get install fonts-quicksand)" >&2
  exit 1
fi

# Debian's Emscripten reads its JavaScript helpers' modules from here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
out="$root/build/web"
site="$out/site"
start=$SECONDS
mkdir -p "$out"

# The usual release flags (-O3 -DNDEBUG).
emcmake cmake -S "$root" -B "$out/cmake" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -UCMAKE_CXX_FLAGS_RELEASE -DQM_WERROR=ON \
  -DQM_WITH_SDL=OFF -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF \
  -Dnlohmann_json_DIR="$root/tools/web/cmake" -Dfmt_DIR="$root/tools/web/cmake" >"$out/configure.log" 2>&1 \
  || { cat "$out/configure.log" >&2; echo "web build: configure failed" >&2; exit 1; }
ninja -C "$out/cmake" ${WEB_JOBS:+-j "$WEB_JOBS"} quillmere_web

# The script must still parse after Emscripten's minifier (3.1.6 mangles some newer syntax).
node --check "$out/cmake/out/quillmere.js" || { echo "web build: quillmere.js does not parse" >&2; exit 1; }
mkdir -p "$site"
cp "$out/cmake/out/quillmere.js" "$out/cmake/out/quillmere.wasm" "$site/"
cp "$root/src/webapp/site/index.html" "$root/src/webapp/site/manifest.webmanifest" "$root"/src/webapp/site/screenshot-*.png "$site/"
cp "$font" "$site/Quicksand-Bold.ttf"
node "$root/tools/web/make-icons.js" "$site"
# Every file is stamped with the build's version (worked out from their contents), and the
# service worker's cache is named after it, with the digest of each file it keeps.
version="$(node "$root/tools/web/stamp.js" "$site" "$root/src/webapp/site/sw.js")"

wasm=$(stat -c %s "$site/quillmere.wasm")
js=$(stat -c %s "$site/quillmere.js")
gz=$(( $(gzip -9c "$site/quillmere.wasm" | wc -c) + $(gzip -9c "$site/quillmere.js" | wc -c) ))
echo "web build: $site, version $version (wasm $wasm B, js $js B, gzip together $gz B; $((SECONDS - start)) s)"
