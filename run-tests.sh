#!/usr/bin/env bash
# Installs what the build and the tests need when it is missing
# (.ci/install-packages), then builds everything and runs all tests, in a
# normal build and in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
# Two jobs: the machines this runs on have two cores whatever nproc says.
jobs=${JOBS:-2}
# A warning fails the run, as in CI (VARLEN_WERROR=OFF ./run-tests.sh to
# see past one).
werror=${VARLEN_WERROR:-ON}

# What the build and the tests need, installed when missing (as root).
bash .ci/install-packages --tests

cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DVARLEN_WERROR="$werror" >/dev/null
cmake --build build/debug -j"$jobs"
ctest --test-dir build/debug --output-on-failure -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVARLEN_SANITIZE=ON -DVARLEN_WERROR="$werror" >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
