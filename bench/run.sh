#!/usr/bin/env bash
# Runs every benchmark of a Release tree, then the idle measurement of the windowed game.
# The whole-frame benchmark and the idle script need an X server: without DISPLAY they get a private one.
set -euo pipefail
tree=${1:?usage: bench/run.sh BUILD_TREE}
here=$(dirname "$0")
with_display() {
    if [[ -n "${DISPLAY:-}" ]]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1440x24" "$@"; fi
}
for program in "$tree"/bench_*; do
    echo "== $(basename "$program")"
    with_display "$program"
done
echo "== idle CPU"
bash "$here/idle_cpu.sh" "$tree/zorbly"
