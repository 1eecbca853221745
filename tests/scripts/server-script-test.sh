#!/usr/bin/env bash
# scripts/server: --help lists the script's own options and changes nothing; --check sends a
# version check complete enough that our server answers it TRUE. Runs against the built server.
set -euo pipefail
root=$1
dinoserver=$2
work=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Help: a fresh home stays empty.
mkdir "$work/home"
help=$(cd "$root" && HOME="$work/home" XDG_DATA_HOME= scripts/server --help)
case "$help" in *"--check [SECONDS]"*) ;; *) fail "--help does not list --check: $help" ;; esac
case "$help" in *"--db PATH"*) ;; *) fail "--help does not list the server's options: $help" ;; esac
[ -z "$(ls -A "$work/home")" ] || fail "--help wrote $(find "$work/home" -type f)"

# The version check of --check is answered TRUE.
"$dinoserver" --port 0 --db "$work/db.sqlite3" >"$work/out" 2>"$work/log" &
server=$!
for _ in $(seq 100); do grep -q listening "$work/out" && break; sleep 0.05; done
address=$(sed -n 's/^dinoserver listening on \(.*\)$/\1/p' "$work/out")
[ -n "$address" ] || fail "the server did not start: $(cat "$work/log")"
. "$root/scripts/lib/server-ready.sh"
dino_server_answers "$address" || fail "no answer from $address"
for _ in $(seq 100); do grep -q verchk "$work/log" && break; sleep 0.05; done
grep -q "verchk TRUE" "$work/log" || fail "the check was not answered TRUE: $(cat "$work/log")"
echo "ok"
