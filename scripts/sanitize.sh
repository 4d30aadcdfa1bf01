#!/usr/bin/env bash
# The clang build with AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of its own
# (SANITIZE_BUILD, default build-sanitize; WERROR=ON makes warnings errors):
#   sanitize.sh test           the whole test suite through CTest
#   sanitize.sh fuzz SECONDS   every fuzz program for SECONDS, starting from its corpus fuzz/corpus/NAME
# Inputs a fuzz run adds are kept in BUILD/fuzz-found/NAME, failing ones in BUILD/fuzz-crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?usage: sanitize.sh test | fuzz SECONDS}
build=${SANITIZE_BUILD:-build-sanitize}
jobs=${JOBS:-$(nproc)}

bash scripts/setup.sh sanitize
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-16 \
    -DCMAKE_CXX_COMPILER=clang++-16 -DZORBLY_SANITIZE=ON -DZORBLY_FUZZ=ON -DZORBLY_WERROR="${WERROR:-OFF}"
cmake --build "$build" -j "$jobs"

export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0

case "$mode" in
test)
    # The software GL driver stays loaded to the end, so the leak check sees what it still holds
    # instead of blocks of a library that is gone.
    driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
    preload=()
    [[ -f $driver ]] && preload=(env LD_PRELOAD="$driver")
    cd "$build" && "${preload[@]}" ctest --output-on-failure -j "$jobs"
    ;;
fuzz)
    seconds=${2:?usage: sanitize.sh fuzz SECONDS}
    failed=()
    mkdir -p "$build/fuzz-crashes"
    for program in "$build"/fuzz/fuzz_*; do
        name=${program##*/fuzz_}
        mkdir -p "$build/fuzz-found/$name"
        echo "== fuzz $name for ${seconds}s"
        "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/fuzz-crashes/$name-" "$build/fuzz-found/$name" "fuzz/corpus/$name" \
            2>&1 | tail -n 40 || failed+=("$name")
    done
    if [[ ${#failed[@]} -gt 0 ]]; then
        echo "fuzz: failed: ${failed[*]} (inputs in $build/fuzz-crashes)" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: sanitize.sh test | fuzz SECONDS" >&2
    exit 2
    ;;
esac
