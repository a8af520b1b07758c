#!/usr/bin/env bash
# Configures and builds Corvale and its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, a folder of its own; its
# tests run with `ctest --test-dir build-sanitize`, and any report fails the
# test that made it. The benchmarks and the programs that draw pictures of
# the forms are left out: no test runs them. Each library and test program
# is compiled as one source, for CI's time: build/ has compiled each file
# and each header on its own already. Arguments go to CMake's configure (CI
# gives -DCORVALE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVALE_SANITIZE=ON -DCORVALE_UNITY_BUILD=ON -DCORVALE_BUILD_BENCH=OFF -DCORVALE_BUILD_PICTURES=OFF "$@" >/dev/null
cmake --build build-sanitize
