#!/usr/bin/env bash
# Sets up, builds and starts the shell on the bundled web app. Without a
# display it runs on a virtual one with a window manager, and prints the path
# of a screenshot taken once the start page has had time to load.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

if [ -n "${DISPLAY:-}" ]; then
  exec build/korvo "$@"
fi

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill $korvo $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
build/korvo "$@" &
korvo=$!
sleep 8
screenshot="$PWD/build/korvo-screenshot.png"
import -window root "$screenshot"
echo "The shell runs on the virtual display $display."
echo "screenshot: $screenshot"
echo "Press Ctrl+C to stop it."
wait $korvo
