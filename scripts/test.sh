#!/usr/bin/env bash
# Builds and runs every check:
#   1. the whole suite in the release build (build/), with the audio-thread allocation test;
#   2. the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in a Debug build
#      where JUCE's assertions fail the tests (build-asan/);
#   3. the concurrency test under ThreadSanitizer (build-tsan/, that test only).
# Any sanitizer report stops the program and fails its test. All three checks run even when
# one fails; the script fails when any did.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=()

check() {
  local name="$1" started=$SECONDS
  shift
  echo "=== $name"
  if "$@"; then
    echo "=== $name: passed in $((SECONDS - started)) s"
  else
    echo "=== $name: FAILED in $((SECONDS - started)) s"
    failed+=("$name")
  fi
}

release_suite() {
  bash scripts/build.sh && ctest --test-dir build --output-on-failure --parallel "$(nproc)"
}

sanitized_suite() {
  PLIM_BUILD_DIR=build-asan PLIM_BUILD_TYPE=Debug PLIM_SANITIZE="address;undefined" \
    bash scripts/build.sh --target plim_tests &&
    ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
}

concurrency_under_tsan() {
  PLIM_BUILD_DIR=build-tsan PLIM_BUILD_TYPE=RelWithDebInfo PLIM_SANITIZE=thread \
    bash scripts/build.sh --target plim_concurrency_tests &&
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp" \
    build-tsan/tests/plim_concurrency_tests
}

check "release suite" release_suite
check "suite under AddressSanitizer and UndefinedBehaviorSanitizer" sanitized_suite
check "concurrency test under ThreadSanitizer" concurrency_under_tsan

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All checks passed."
