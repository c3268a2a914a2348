#!/usr/bin/env python3
"""The script bridge: round trips of cef.korvo.Close(i, text) to OnCloseEvent
against a raw QWebChannel echo, the time from PopWindow to the popup page's
load, and resident memory over 500 PopWindow/Close cycles.
Usage: bench/bridge.py BUILD_DIR"""
import os
import statistics
import subprocess
import sys

from benchlib import ShellFolder, XDisplay, console_lines, resident_kib

ROUND_TRIPS = 1000
POPUP_OPENS = 20
POPUP_CYCLES = 500

# The page times each call from the moment it is made to the OnCloseEvent
# that answers it, one call at a time, then opens and closes popups.
START_PAGE = """<html><body><script>
const log = (text) => console.log('bench:' + text);
let answer = null;
function OnCloseEvent(code, text) { if (answer) answer(code, text); }
const next = () => new Promise((resolve) => { answer = (code, text) => resolve([code, text]); });
(async () => {
  const trips = [];
  const start = performance.now();
  for (let i = 0; i < %(trips)d; ++i) {
    const sent = performance.now();
    const reply = next();
    cef.korvo.Close(i, 'round trip ' + i);
    const [code] = await reply;
    if (code === i) trips.push(performance.now() - sent);
  }
  const total = performance.now() - start;
  trips.sort((a, b) => a - b);
  log('trips ' + trips.length + ' ' + (trips.length / total * 1000) + ' ' +
      trips[Math.floor(trips.length / 2)]);
  const popup = location.href.replace('index.html', 'popup.html');
  const opens = [];
  for (let i = 0; i < %(cycles)d; ++i) {
    if (i === %(opens)d) log('memory-before');
    if (i === %(cycles)d / 2) log('memory-middle');
    const reply = next();
    const sent = performance.timeOrigin + performance.now();
    cef.korvo.PopWindow(400, 300, popup, 'Bench popup');
    const [, loaded] = await reply;
    if (i < %(opens)d) opens.push(Number(loaded) - sent);
  }
  opens.sort((a, b) => a - b);
  log('popup ' + opens[Math.floor(opens.length / 2)]);
  log('memory-after');
})();
</script></body></html>""" % {"trips": ROUND_TRIPS, "cycles": POPUP_CYCLES, "opens": POPUP_OPENS}

# Reports its load time and closes its own browser.
POPUP_PAGE = """<html><body>popup<script>
window.addEventListener('load', () =>
  cef.korvo.Close(1, String(performance.timeOrigin + performance.now())));
</script></body></html>"""


def measure_korvo(build_dir, display):
    folder = ShellFolder(build_dir, {"index.html": START_PAGE, "popup.html": POPUP_PAGE})
    shell = folder.start(display)
    results = {}
    try:
        for line in console_lines(shell, "bench:"):
            words = line.split()
            if words[0] == "trips":
                results["trips"] = (int(words[1]), float(words[2]), float(words[3]))
            elif words[0] == "popup":
                results["popup_ms"] = float(words[1])
            elif words[0] in ("memory-before", "memory-middle", "memory-after"):
                results[words[0]] = resident_kib(shell.pid)
                if words[0] == "memory-after":
                    break
    finally:
        shell.kill()
        shell.wait()
        folder.remove()
    return results


def measure_floor(build_dir, display):
    floor = subprocess.Popen([os.path.join(build_dir, "bridge_echo_floor"), str(ROUND_TRIPS)],
                             env=display.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    words = floor.stdout.readline().decode().split()
    floor.kill()
    floor.wait()
    return int(words[1]), float(words[2]), float(words[3])


def main():
    build_dir = os.path.abspath(sys.argv[1])
    with XDisplay() as display:
        korvo = measure_korvo(build_dir, display)
        floor = measure_floor(build_dir, display)
    count, rate, median = korvo["trips"]
    floor_count, floor_rate, floor_median = floor
    print(f"bridge round trips  korvo {count} answered, {rate:8.0f}/s, median {median:.3f} ms")
    print(f"                    floor {floor_count} answered, {floor_rate:8.0f}/s, median {floor_median:.3f} ms")
    print(f"                    ratio {median / floor_median:.2f}x (median round trip)")
    print(f"popup open          median {korvo['popup_ms']:.1f} ms from PopWindow to load ({POPUP_OPENS} opens)")
    print(f"popup cycles        resident {korvo['memory-before'] / 1024:.1f} MiB after {POPUP_OPENS}, "
          f"{korvo['memory-middle'] / 1024:.1f} MiB after {POPUP_CYCLES // 2}, "
          f"{korvo['memory-after'] / 1024:.1f} MiB after {POPUP_CYCLES}")


if __name__ == "__main__":
    main()
