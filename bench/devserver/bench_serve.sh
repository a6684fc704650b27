#!/usr/bin/env bash
# Download speed of a 1 GiB file from tarnix-devserver over loopback, against
# curl reading the same file from disk (file://) in the same run. Prints both
# speeds and their ratio; the stand-in should reach at least 0.25.
# Usage: bench/devserver/bench_serve.sh [path/to/tarnix-devserver] [size in MiB]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$root/build/devserver/tarnix-devserver}
size_mib=${2:-1024}
[[ -x $binary ]] || { echo "bench_serve: no devserver binary at $binary" >&2; exit 2; }

work=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/media" "$work/state"
head -c "$((size_mib * 1024 * 1024))" /dev/zero > "$work/media/big.bin"

coproc SERVER { exec "$binary" --api-port 0 --tls-port 0 --state-dir "$work/state" --media-dir "$work/media" \
                  --fixtures "$root/devserver/fixtures" 2>"$work/server.log"; }
server_pid=$SERVER_PID
read -r -t 30 ready <&"${SERVER[0]}" || { echo "bench_serve: server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
port=$(sed -n 's/^READY api=\([0-9]*\) .*/\1/p' <<<"$ready")

speed() { curl -s -o /dev/null -w '%{speed_download}' "$1"; }
best_disk=0
best_http=0
for _ in 1 2 3; do
  d=$(speed "file://$work/media/big.bin")
  h=$(speed "http://127.0.0.1:$port/media/big.bin")
  best_disk=$(awk -v a="$best_disk" -v b="${d%.*}" 'BEGIN { print (b > a) ? b : a }')
  best_http=$(awk -v a="$best_http" -v b="${h%.*}" 'BEGIN { print (b > a) ? b : a }')
done
awk -v d="$best_disk" -v h="$best_http" -v s="$size_mib" 'BEGIN {
  printf "file size          %d MiB\n", s
  printf "baseline (file://) %.0f MiB/s\n", d / 1048576
  printf "devserver (http)   %.0f MiB/s\n", h / 1048576
  printf "ratio              %.2f (goal >= 0.25)\n", h / d
  printf "FIGURE\tdevserver: download speed vs reading the file\t%.0f\t%.0f\tMiB/s\t%.3f×\t>= 0.25×\t%s\n", h / 1048576, d / 1048576, h / d, (h / d >= 0.25) ? "yes" : "no"
}'
