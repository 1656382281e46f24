# Debian 12 packages that Quillmere needs, and the one function that installs the missing ones.
# Sourced by run.sh and test.sh (bash).

# To build and play: compiler, build tools, SDL2 with its image and font libraries, JSON,
# formatting, the two fonts the game draws its text with, and GoogleTest and Google Benchmark
# (the release build that run.sh makes is the one test.sh tests, so it configures them too),
# and for the Debian package (./run.sh package, tested in the release build too) dpkg-shlibdeps
# from dpkg-dev, which finds the libraries the game links, and file, which tells CPack which
# installed files are programs.
QM_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfmt-dev
  fonts-quicksand fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev file
)

# To test as well: a virtual X display with Mesa's software GL for the window tests,
# Emscripten for the browser build, Chromium with Node for its end-to-end tests, and clang's
# runtime for the libFuzzer targets (clang itself comes with Emscripten), and Debian's
# validators of the package's desktop entry and software-centre metainfo.
QM_TEST_PACKAGES=(
  xvfb xauth libgl1-mesa-dri
  emscripten clang-14 libclang-rt-14-dev
  chromium nodejs
  desktop-file-utils appstream
)
# npm for the browser tests' dependencies; some Node packages bring their own npm and refuse
# Debian's, so it is added only when there is none.
if ! command -v npm >/dev/null 2>&1; then
  QM_TEST_PACKAGES+=(npm)
fi

# Prints the packages among "$@" that dpkg does not report as installed, one per line.
qm_missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q ' ok installed$'; then
      echo "$p"
    fi
  done
}

# Installs the packages among "$@" that are missing: as root directly, else through sudo; with
# neither, prints the command to run and exits 1. Does nothing when all are installed.
qm_ensure_packages() {
  local missing
  mapfile -t missing < <(qm_missing_packages "$@")
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  local -a as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "Quillmere needs these Debian packages: ${missing[*]}" >&2
      echo "Run as root, then run this script again:" >&2
      echo "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "==> Installing Debian packages: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -q install -y --no-install-recommends "${missing[@]}"
  # Check: a package that apt skipped silently must not pass for installed.
  mapfile -t missing < <(qm_missing_packages "$@")
  if [ "${#missing[@]}" -ne 0 ]; then
    echo "Still not installed: ${missing[*]}" >&2
    exit 1
  fi
}
