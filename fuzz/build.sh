#!/usr/bin/env bash
# Builds the libFuzzer targets, every fuzz/*_fuzzer.cpp (or the ones named),
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer against Qt, into
# build-fuzz/. The core library is built there with the same instrumentation.
# Not part of the normal build nor of the CI run.
#
#   fuzz/build.sh [NAME ...]        e.g. fuzz/build.sh xml_parser_fuzzer
#
# Then, for instance (corpus folders are created as needed):
#   build-fuzz/xml_parser_fuzzer -max_total_time=600 -max_len=8192 build-fuzz/corpus/xml_parser_fuzzer fuzz/corpus/xml
#
# Installs Debian's clang and libclang-rt-14-dev (the fuzzer and sanitizer
# runtimes) when they are missing, besides the project's own build packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz"
cxx=${CXX:-clang++}
cc=${CC:-clang}

# The compiler and the fuzzer runtimes, installed like the build's own packages.
missing=()
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] && command -v apt-get >/dev/null 2>&1; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$root/scripts/setup.sh"
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "$cxx not found: install Debian's clang and libclang-rt-14-dev" >&2
  exit 1
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzzer.cpp; do
    names+=("$(basename "$src" .cpp)")
  done
fi

# A small CMake project beside the tree: it takes the core library target with
# its definitions and moc steps from the project itself and adds one
# executable per fuzzer.
mkdir -p "$out/project"
{
  echo 'cmake_minimum_required(VERSION 3.21)'
  echo 'project(QuorimetFuzz LANGUAGES C CXX)'
  echo "add_subdirectory(\"$root\" quorimet EXCLUDE_FROM_ALL)"
  # The fuzzers sit outside the project's directory, so they take its
  # every-target definitions (no implicit char casts, no keywords) from it.
  echo "get_directory_property(quorimet_definitions DIRECTORY \"$root\" COMPILE_DEFINITIONS)"
  echo 'set_property(DIRECTORY PROPERTY COMPILE_DEFINITIONS ${quorimet_definitions})'
  for name in "${names[@]}"; do
    echo "add_executable($name \"$root/fuzz/$name.cpp\")"
    echo "target_link_libraries($name PRIVATE quorimet_core)"
    echo "target_link_options($name PRIVATE -fsanitize=fuzzer)"
    echo "target_compile_definitions($name PRIVATE QUORIMET_SOURCE_DIR=\"$root\" QUORIMET_BIN_DIR=\"$root/build/bin\")"
    echo "set_target_properties($name PROPERTIES RUNTIME_OUTPUT_DIRECTORY \"$out\")"
  done
} > "$out/project/CMakeLists.txt"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S "$out/project" -B "$out/cmake" "${generator[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/cmake" --parallel "$(nproc 2>/dev/null || echo 2)" --target "${names[@]}"

for name in "${names[@]}"; do
  mkdir -p "$out/corpus/$name"
  echo "built $out/$name"
done
