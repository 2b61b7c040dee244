#!/usr/bin/env bash
# Builds the whole suite with the address, undefined-behaviour and
# float-cast-overflow sanitizers into build-sanitize/ and runs it there. Any
# finding stops the test that makes it. Not part of .ci/run: it takes several
# times as long as the normal build.
#   scripts/sanitize.sh [-jN]   (default: half the processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-"-j$(( ($(nproc 2>/dev/null || echo 2) + 1) / 2 ))"}
build="$root/build-sanitize"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow"
cmake --build "$build" "$jobs"
cd "$build"
# Leaks of the toolkit's own caches at exit are not the suite's; every other
# finding aborts the process, which fails its test.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ctest --output-on-failure "$jobs"
