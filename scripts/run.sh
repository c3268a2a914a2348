#!/usr/bin/env bash
# Sets up, builds and starts the shell on the bundled web app. Without a
# display it runs on a virtual one with a window manager, and prints the path
# of a screenshot taken once the main window is on screen and its start page
# has loaded.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the program and its web app: the tests are built by scripts/test.sh.
bash scripts/build.sh korvo webapp

echo "Starting..."
if [ -n "${DISPLAY:-}" ]; then
  exec build/korvo "$@"
fi

# Xvfb picks a free display and writes its number to the pipe once it listens.
# The display and the window manager run in sessions of their own, so that
# Ctrl+C reaches only the shell and this script: the shell ends first, on its
# display, then the display goes.
exec {display_fd}<> <(:)
setsid Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null &
xvfb=$!
korvo="" wm=""
stop() {
  if [ -n "$korvo" ] && kill -0 "$korvo" 2>/dev/null; then
    kill -TERM "$korvo" 2>/dev/null || true
    wait "$korvo" 2>/dev/null || true
  fi
  kill $wm $xvfb 2>/dev/null || true
}
trap stop EXIT
# Ctrl+C reached the shell too: it ends by itself, writing what pages stored.
trap '[ -z "$korvo" ] || wait "$korvo" 2>/dev/null; exit 130' INT
read -r -t 20 number <&"$display_fd"
export DISPLAY=":$number"
setsid openbox --sm-disable --config-file tests/support/openbox_rc.xml >/dev/null 2>&1 &
wm=$!
log="$PWD/build/korvo-output.log"
build/korvo "$@" > >(tee "$log") &
korvo=$!

# Ready: the main window is mapped and the start page's load has ended (the
# shell writes a line at every load end).
ready=""
for _ in $(seq 600); do
  if xdotool search --onlyvisible --name '^Merovan$' >/dev/null 2>&1 &&
    grep -q "OnBeforePopup END" "$log" 2>/dev/null; then
    ready=yes
    break
  fi
  kill -0 "$korvo" 2>/dev/null || { echo "The shell ended before it was ready." >&2; exit 1; }
  sleep 0.1
done
[ -n "$ready" ] || { echo "The start page did not load within a minute." >&2; exit 1; }
# One more moment for the page to be drawn.
sleep 0.5
screenshot="$PWD/build/korvo-screenshot.png"
import -window root "$screenshot"
echo "The shell runs on the virtual display $DISPLAY."
echo "screenshot: $screenshot"
echo "Press Ctrl+C to stop it."
wait "$korvo"
