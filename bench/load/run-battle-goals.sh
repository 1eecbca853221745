#!/usr/bin/env bash
# Runs the battle's performance goals (bench/BattleBench) on one core and prints one line per
# goal with its figure and PASS or FAIL, with the machine's load before, beside and after:
# a whole arena battle headless at 50,000 frames a second or more (update only); a battle frame
# mid-fight at 852x480 in 4 ms or less, its drawing at most 1.3x the raw SDL calls of the same
# draw list; 100 battles in a row leaving the heap and the resident size within 1 MiB.
#
#   bench/load/run-battle-goals.sh [BUILD_DIR (default build)] [RUNS (default 5, 1 to 20)]
#
# Figures are medians of RUNS battles. Exits 1 when a goal is missed, 2 when it cannot run.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
if ! [[ "$runs" =~ ^[0-9]+$ ]] || [ "$runs" -lt 1 ] || [ "$runs" -gt 20 ]; then
  echo "run-battle-goals: RUNS is a whole number from 1 to 20" >&2
  exit 2
fi
bench="$build/bench/BattleBench"
if [ ! -x "$bench" ]; then
  echo "run-battle-goals: $bench is missing (scripts/build release builds it)" >&2
  exit 2
fi

echo "machine: $(nproc) cores; $(uptime | sed 's/.*load average/load average/')"
# One core, the last one, so that the figures are a single core's.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${pin[@]}" "$bench" "$runs" || status=$?
echo "machine after: $(uptime | sed 's/.*load average/load average/')"
case "$status" in
  0) echo "every goal met" ;;
  3) echo "a goal missed"; exit 1 ;;
  *) echo "run-battle-goals: the benchmark stopped (status $status)" >&2; exit 2 ;;
esac
