#!/usr/bin/env bash
# Runs every scenario of the game server's load goals, each against a fresh dinoserver on a
# loopback port with a database of its own, and prints one line per scenario: throughput,
# p50/p99/max, errors, the read-back of every account after the writing ones, the server's
# and the load tool's CPU, and PASS or FAIL against the goal.
#
#   bench/load/run-goals.sh [BUILD_DIR (default build)] [SECONDS_EACH (default 15, 5 to 30)]
#
# The goals: "gameinfo" from 200 keep-alive clients with p99 under 5 ms, in a closed loop and
# paced at 2,000 requests a second in all, and in a closed loop beside 1,000 connections that
# trickle a header they never finish; "gameinfo" with no two requests alike (nothing from the
# reply cache) from 200 clients in a closed loop with p99 under 10 ms and at most 100 us of
# server CPU an answer; the write mixes (quest updates, and with arena searches and battle
# saves) from 50 clients with p99 under 10 ms; no errors anywhere, and afterwards every account
# as its confirmed writes left it. Exits 1 when a goal is missed.
#
# The server's CPU an answer is what the load tool measures over its timed run alone (it is
# given the server's process): the accounts it makes first and the read-back after are not part
# of any answer. The whole run's share, set-up included, is printed beside it.
set -euo pipefail
build=${1:-build}
seconds=${2:-15}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 5 ] || [ "$seconds" -gt 30 ]; then
  echo "run-goals: SECONDS_EACH is a whole number from 5 to 30" >&2
  exit 2
fi
server="$build/server/dinoserver"
load="$build/bench/ServerLoad"
for program in "$server" "$load"; do
  if [ ! -x "$program" ]; then
    echo "run-goals: $program is missing (scripts/build release builds it)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Clock ticks of CPU the process has used (user and system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_server() {
  rm -f "$work"/goals.sqlite3*
  "$server" --host 127.0.0.1 --port 0 --db "$work/goals.sqlite3" --quiet >"$work/server.out" 2>&1 &
  pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/server.out")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "run-goals: the server did not start" >&2
  exit 1
}

stop_server() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

echo "machine: $(nproc) cores; $(uptime | sed 's/.*load average/load average/')"
missed=0
# A scenario's server CPU goal in microseconds an answer, where it has one.
declare -A cpu_goal=(["--clients 200 --rate 0 --mix fresh --goal-ms 10"]=100)
scenarios=(
  "--clients 200 --rate 0 --goal-ms 5"
  "--clients 200 --rate 2000 --goal-ms 5"
  "--clients 200 --rate 0 --goal-ms 5 --tricklers 1000"
  "--clients 200 --rate 0 --mix fresh --goal-ms 10"
  "--clients 50 --mix write --goal-ms 10"
  "--clients 50 --mix arena --goal-ms 10"
)
for args in "${scenarios[@]}"; do
  start_server
  before=$(cpu_ticks "$pid")
  started=$(date +%s.%N)
  # shellcheck disable=SC2086 # the arguments are split on purpose
  if ! "$load" --port "$port" --seconds "$seconds" --server-pid "$pid" $args >"$work/load.out" 2>&1; then
    missed=$((missed + 1))
  fi
  ticks=$(($(cpu_ticks "$pid") - before))
  finished=$(date +%s.%N)
  stop_server
  # The tool's first line is the verdict; the lines after it split the figures by request.
  server_cpu=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v a="$started" -v b="$finished" \
    'BEGIN { printf "%.0f", 100 * t / hz / (b - a) }')
  answers=$(head -n 1 "$work/load.out" | sed -n 's/.*: \([0-9]*\) answers in.*/\1/p')
  with_setup=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v n="${answers:-0}" \
    'BEGIN { if (n > 0) printf "%.0f", 1e6 * t / hz / n; else print "-" }')
  # The measured run's own figure, from the tool.
  per_answer=$(head -n 1 "$work/load.out" | sed -n 's/.*server CPU [0-9]*%, \([0-9]*\) us an answer.*/\1/p')
  per_answer=${per_answer:--}
  verdict=""
  if [ -n "${cpu_goal[$args]:-}" ]; then
    if [ "$per_answer" != "-" ] && [ "$per_answer" -le "${cpu_goal[$args]}" ]; then
      verdict="; server CPU goal <= ${cpu_goal[$args]} us: PASS"
    else
      verdict="; server CPU goal <= ${cpu_goal[$args]} us: FAIL"
      missed=$((missed + 1))
    fi
  fi
  head -n 1 "$work/load.out" |
    sed "s/; tool CPU/ (whole run with the set-up: server CPU ${server_cpu}%, ${with_setup} us an answer); tool CPU/" |
    sed "s/\$/${verdict}/"
  tail -n +2 "$work/load.out"
done
echo "machine after: $(uptime | sed 's/.*load average/load average/')"
if [ "$missed" -eq 0 ]; then
  echo "every goal met"
else
  echo "$missed of ${#scenarios[@]} goals missed"
  exit 1
fi
