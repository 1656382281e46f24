#!/usr/bin/env bash
# The browser build's end-to-end check: builds the site (tools/web/build.sh), installs the test
# dependencies from package-lock.json (npm ci), and runs the tests in headless Chromium
# (tools/web/tests/*.test.js with node's test runner): load, a move by touch, a line cleared,
# the store after a reload, the back button, offline play, whole-build updates, sharing (the share sheet, else a
# download and the clipboard), and the acceptance scenario on the desktop build (when built) and
# in the browser. Screenshots and figures go to build/web/.
#   tools/web/test.sh                 build and test
#   QM_DESKTOP_BINARY=build/release/quillmere tools/web/test.sh
#   QM_WEB_TESTS="tests/update.test.js tests/touch.test.js" tools/web/test.sh   (some files only)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"

start=$SECONDS
# The Node.js on PATH and Debian 12's own must both meet the lock's engines (a driver too new for
# either fails every test file at once): say so plainly before building anything.
node "$here/check-node.js" || exit 1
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

# Everything the tests start (servers, Chromium and its helpers, the desktop build) inherits this
# mark; when the step ends, however it ends, whatever still carries it is stopped.
mark="QM_WEB_TEST_RUN=$$-$(date +%s%N)"
export "${mark?}"
stop_left() {
  unset QM_WEB_TEST_RUN  # the commands below must not carry the mark themselves
  local pid left=() sig
  for sig in TERM KILL; do
    left=()
    for pid in /proc/[0-9]*; do
      pid="${pid#/proc/}"
      if [ "$pid" != "$$" ] && grep -qzxF -- "$mark" "/proc/$pid/environ" 2>/dev/null; then
        left+=("$pid")
      fi
    done
    [ "${#left[@]}" -eq 0 ] && return 0
    if [ "$sig" = TERM ]; then
      echo "web test: stopping ${#left[@]} process(es) the tests left running: ${left[*]}" >&2
      kill -TERM "${left[@]}" 2>/dev/null || true
      sleep 2
    else
      kill -KILL "${left[@]}" 2>/dev/null || true
    fi
  done
}
trap stop_left EXIT

# The whole browser step has a time limit: a test that hangs ends it with a clear failure.
limit="${QM_WEB_TEST_TIMEOUT:-900}"
rc=0
# QM_WEB_TESTS picks test files (paths under tools/web, e.g. "tests/update.test.js"); default all.
read -r -a files <<<"${QM_WEB_TESTS:-tests/}"
timeout --foreground --kill-after=10 "$limit" node --test --test-concurrency=1 "${files[@]}" || rc=$?
if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
  echo "web test: FAILED: the browser tests did not finish within $limit s and were stopped" \
    "(QM_WEB_TEST_TIMEOUT=SECONDS allows longer)" >&2
fi
echo "web test: done in $((SECONDS - start)) s"
exit "$rc"
