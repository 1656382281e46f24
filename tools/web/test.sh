#!/usr/bin/env bash
# The browser build's end-to-end check: builds the site (tools/web/build.sh), installs the test
# dependencies from package-lock.json (npm ci), and runs the tests in headless Chromium
# (tools/web/tests/*.test.js with node's test runner): load, a move by touch, a line cleared,
# the store after a reload, the back button, offline play, sharing (the share sheet, else a
# download and the clipboard), and the acceptance scenario on the desktop build (when built) and
# in the browser. Screenshots and figures go to build/web/.
#   tools/web/test.sh                 build and test
#   QM_DESKTOP_BINARY=build/release/quillmere tools/web/test.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"

start=$SECONDS
"$here/build.sh"

cd "$here"
# npm ci starts from a clean node_modules; with no registry at hand an installed one still serves.
if ! npm ci --no-audit --no-fund --loglevel=error; then
  if [ -d node_modules/playwright-core ]; then
    echo "web test: npm ci failed; using the installed node_modules" >&2
  else
    echo "web test: npm ci failed and playwright-core is not installed" >&2
    exit 1
  fi
fi
export QM_DESKTOP_BINARY="${QM_DESKTOP_BINARY:-$root/build/release/quillmere}"
node --test --test-concurrency=1 tests/
echo "web test: done in $((SECONDS - start)) s"
