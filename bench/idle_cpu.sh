#!/usr/bin/env bash
# Whole-process CPU of the windowed game on a static screen, read from /proc over 20 s under a private X
# server: the play screen of level 1 on a fresh data folder, and the title screen (held there by a content
# server that takes the connection and never answers). Goal: at most 3% of one core each.
set -euo pipefail
game=$(realpath "${1:?usage: bench/idle_cpu.sh path/to/zorbly}")
seconds=${IDLE_SECONDS:-20}
goal=3
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A private X server on a free display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

# measure NAME SETTLE_SECONDS FIRST_COMMANDS GAME_ARGUMENTS...: starts the game with a script that plays
# the first commands, lets it settle, then measures.
measure() {
    local name=$1 settle=$2
    printf '%b' "$3" >"$work/script"
    shift 3
    printf 'wait %s\nquit\n' $((settle + seconds + 30)) >>"$work/script"
    rm -rf "$work/data"
    "$game" --data-dir "$work/data" --log-level warning --play-script "$work/script" "$@" >/dev/null 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep "$settle"
    local t0 w0 t1 w1
    t0=$(ticks "$pid")
    w0=$(now)
    sleep "$seconds"
    t1=$(ticks "$pid")
    w1=$(now)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v w0="$w0" -v w1="$w1" -v goal="$goal" -v name="$name" 'BEGIN {
        percent = 100 * t / hz / (w1 - w0)
        printf "idle CPU, %s: %.1f%% of one core over %.1f s (goal at most %d%%: %s) [whole process, /proc utime+stime, wall clock]\n",
               name, percent, w1 - w0, goal, percent <= goal ? "met" : "MISSED"
    }'
}

# Level 1 after a swipe up: both balls in the top row, the floating hearts gone with the first swipe.
measure "static play screen" 12 'wait 6\nswipe up\n'

# The title screen waits for the content server's answer.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True)
held = []
while True:
    held.append(s.accept()[0])
' >"$work/port" &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/port" ]] && break; sleep 0.1; done
printf '{"contentServer": "http://127.0.0.1:%s/"}\n' "$(head -n1 "$work/port")" >"$work/settings.json"
measure "title screen" 4 '' --config "$work/settings.json"
