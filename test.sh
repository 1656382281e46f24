#!/usr/bin/env bash
# The whole check, as CI runs it: installs the Debian packages that are missing, then
#   1. release build, every test (under a virtual X display, for the window tests);
#   2. asan build (AddressSanitizer + UndefinedBehaviorSanitizer), every test but the window ones;
#   3. tsan build (ThreadSanitizer), the tests labelled "threaded";
#   4. the browser build (Emscripten) and its end-to-end tests in headless Chromium (tools/web/test.sh);
#   5. a short libFuzzer run of the saved-game decoder and the preference loader (clang).
# Every stage runs even when an earlier one failed; the exit status is non-zero if any failed.
# Builds are incremental (build/release, build/asan, build/tsan); logs go to build/test-logs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source tools/ci/packages.sh
qm_ensure_packages "${QM_RUN_PACKAGES[@]}" "${QM_TEST_PACKAGES[@]}"

jobs="${QM_TEST_JOBS:-$(nproc)}"
started=$SECONDS
logdir=build/test-logs
mkdir -p "$logdir"

# ThreadSanitizer cannot map its shadow memory under some kernels' address randomisation;
# without it (setarch -R, inherited by every child) the layout is the one TSan expects.
no_aslr=()
if setarch "$(uname -m)" -R true >/dev/null 2>&1; then
  no_aslr=(setarch "$(uname -m)" -R)
fi

total_passed=0
total_failed=0
summary=()
failed_stages=()

note() { printf '\n==> %s\n' "$*"; }

stage_start=$SECONDS
record() {  # record STAGE STATUS DETAIL: one summary line, with the seconds since the last one
  summary+=("$(printf '  %-16s %-6s %5s s  %s' "$1" "$2" "$((SECONDS - stage_start))" "$3")")
  stage_start=$SECONDS
  if [ "$2" != "ok" ]; then
    failed_stages+=("$1")
  fi
}

# build PRESET [WRAPPER...]: configure and build one preset; 0 on success.
build() {
  local preset="$1"
  shift
  note "Building preset $preset"
  if "$@" cmake --preset "$preset" && "$@" cmake --build --preset "$preset"; then
    record "$preset build" ok ""
    return 0
  fi
  record "$preset build" FAILED "(see the compiler output above)"
  return 1
}

# tests NAME CTEST-COMMAND...: runs ctest, shows and logs its output, adds its counts.
tests() {
  local name="$1"
  shift
  local log="$logdir/ctest-$name.log"
  note "Testing $name: $*"
  local rc=0
  "$@" 2>&1 | tee "$log" || rc=$?
  local line passed=0 failed=0
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)"
  if [ -n "$line" ]; then
    failed="$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")"
    passed=$(( $(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line") - failed ))
  elif [ "$rc" -eq 0 ]; then  # only where --no-tests=ignore allows it
    record "$name tests" ok "no tests with that label yet"
    return 0
  fi
  total_passed=$((total_passed + passed))
  if [ "$rc" -eq 0 ] && [ "$failed" -eq 0 ] && [ -n "$line" ]; then
    record "$name tests" ok "$passed passed"
    return 0
  fi
  if [ "$failed" -eq 0 ]; then failed=1; fi  # ctest itself failed (no tests, crash, timeout)
  total_failed=$((total_failed + failed))
  record "$name tests" FAILED "$passed passed, $failed failed (log: $log)"
  return 1
}

ctest_common=(--output-on-failure -j "$jobs" --timeout 600)

# 1. Release: everything, with a display for the window tests.
if build release; then
  tests release xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir build/release "${ctest_common[@]}" --no-tests=error || true
else
  total_failed=$((total_failed + 1))
fi

# 2. ASan + UBSan: every test that needs no display. The kill -9 test's 100 rounds ran in the
# release stage; here 40 rounds look for memory faults at a third of the time.
if build asan; then
  QM_KILL_ITERATIONS=40 ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    tests asan ctest --test-dir build/asan "${ctest_common[@]}" -LE window --no-tests=error || true
else
  total_failed=$((total_failed + 1))
fi

# 3. TSan: the threaded tests.
if build tsan "${no_aslr[@]}"; then
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    tests tsan "${no_aslr[@]}" ctest --test-dir build/tsan "${ctest_common[@]}" -L threaded \
    --no-tests=ignore || true
else
  total_failed=$((total_failed + 1))
fi

# 4. The browser build, end to end in headless Chromium (its Emscripten build compiles every
# layer it shares with the desktop, warnings as errors).
note "Browser build and tests (tools/web/test.sh)"
web_rc=0
QM_DESKTOP_BINARY="$PWD/build/release/quillmere" tools/web/test.sh 2>&1 | tee "$logdir/web.log" || web_rc=$?
web_passed="$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$logdir/web.log" | tail -1)"
web_failed="$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$logdir/web.log" | tail -1)"
total_passed=$((total_passed + ${web_passed:-0}))
if [ "$web_rc" -eq 0 ] && [ -n "$web_passed" ] && [ "${web_failed:-0}" -eq 0 ]; then
  record "web" ok "$web_passed passed"
else
  web_n="${web_failed:-0}"
  if [ "$web_n" -eq 0 ]; then web_n=1; fi  # the build or the runner itself failed
  total_failed=$((total_failed + web_n))
  record "web" FAILED "${web_passed:-0} passed, ${web_failed:-?} failed (log: $logdir/web.log)"
fi

# 5. Fuzzing, bounded: each target starts from a copy of its seed corpus (the checked-in one is
# left alone) and runs a fixed number of inputs; any crash fails the stage.
note "Fuzzing (short run)"
fuzz_runs="${QM_FUZZ_RUNS:-20000}"
fuzz_rc=0
if cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
     -DQM_FUZZ=ON -DQM_WITH_SDL=OFF -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_WERROR=ON >"$logdir/fuzz.log" 2>&1 &&
   cmake --build build/fuzz --target fuzz_savegame fuzz_prefs >>"$logdir/fuzz.log" 2>&1; then
  for target in savegame prefs; do
    work="$(mktemp -d)"
    cp fuzz/corpus/"$target"/* "$work"/
    if build/fuzz/fuzz/fuzz_"$target" -runs="$fuzz_runs" -max_total_time=300 "$work" >>"$logdir/fuzz.log" 2>&1; then
      echo "fuzz_$target: $fuzz_runs inputs, no crash"
    else
      echo "fuzz_$target: FAILED (log: $logdir/fuzz.log)"
      fuzz_rc=1
    fi
    rm -rf "$work"
  done
else
  echo "fuzz: the build failed (log: $logdir/fuzz.log)"
  fuzz_rc=1
fi
if [ "$fuzz_rc" -eq 0 ]; then
  total_passed=$((total_passed + 2))
  record "fuzz" ok "2 targets × $fuzz_runs inputs"
else
  total_failed=$((total_failed + 1))
  record "fuzz" FAILED "(log: $logdir/fuzz.log)"
fi

note "Summary ($((SECONDS - started)) s after the package check)"
printf '%s\n' "${summary[@]}"
if [ "${#failed_stages[@]}" -ne 0 ]; then
  echo "test.sh: failed: ${failed_stages[*]}"
  echo "FAILED: $total_passed passed, $total_failed failed"
  exit 1
fi
echo "PASSED: $total_passed passed, $total_failed failed"
