#!/usr/bin/env python3
"""Opening the popup: the time from the page's call to the popup page's load
event, korvo's PopWindow against the floor's window.open (popup_floor), runs
interleaved so that both meet the same machine.
Usage: bench/popup_open.py BUILD_DIR [ROUNDS]"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from benchlib import ShellFolder, XDisplay, console_lines

OPENS = 8

# Opens the popup OPENS times, one at a time; the popup page reports the
# moment of its load event and closes itself. `open_popup` and `on_loaded`
# are the program's own ways to open it and to hear from it.
START_PAGE = """<html><body><script>
const log = (text) => console.log('bench:' + text);
let answer = null;
%(hooks)s
(async () => {
  await new Promise((resolve) => setTimeout(resolve, 500));
  const popup = location.href.replace('index.html', 'popup.html');
  const opens = [];
  for (let i = 0; i < %(opens)d; ++i) {
    const loaded = new Promise((resolve) => { answer = resolve; });
    const sent = performance.timeOrigin + performance.now();
    open_popup(popup);
    opens.push(Number(await loaded) - sent);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
  opens.sort((a, b) => a - b);
  log('popup ' + opens[Math.floor(opens.length / 2)]);
})();
</script></body></html>"""

KORVO_HOOKS = """
function OnCloseEvent(code, text) { if (answer && code === 1) answer(text); }
const open_popup = (url) => cef.korvo.PopWindow(400, 300, url, 'Bench popup');"""
KORVO_POPUP = """<html><body>popup<script>
window.addEventListener('load', () =>
  cef.korvo.Close(1, String(performance.timeOrigin + performance.now())));
</script></body></html>"""

FLOOR_HOOKS = """
window.addEventListener('message', (event) => answer && answer(event.data));
const open_popup = (url) => window.open(url);"""
FLOOR_POPUP = """<html><body>popup<script>
window.addEventListener('load', () => {
  opener.postMessage(String(performance.timeOrigin + performance.now()), '*');
  setTimeout(() => window.close());
});
</script></body></html>"""


def popup_median(process):
    try:
        for line in console_lines(process, "bench:"):
            words = line.split()
            if words[0] == "popup":
                return float(words[1])
    finally:
        process.kill()
        process.wait()
    return float("nan")


def measure_korvo(build_dir, display):
    folder = ShellFolder(build_dir, {"index.html": START_PAGE % {"hooks": KORVO_HOOKS, "opens": OPENS},
                                     "popup.html": KORVO_POPUP})
    try:
        return popup_median(folder.start(display))
    finally:
        folder.remove()


def measure_floor(build_dir, display):
    folder = tempfile.mkdtemp(prefix="korvo-bench-floor-")
    try:
        for name, content in (("index.html", START_PAGE % {"hooks": FLOOR_HOOKS, "opens": OPENS}),
                              ("popup.html", FLOOR_POPUP)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                out.write(content)
        env = dict(display.env, QT_LOGGING_RULES="js.info=true", HOME=folder)
        floor = subprocess.Popen(
            [os.path.join(build_dir, "popup_floor"), os.path.join(folder, "index.html"),
             os.path.join(folder, "profile")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        return popup_median(floor)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    build_dir = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    korvo, floor = [], []
    with XDisplay() as display:
        for _ in range(rounds):
            korvo.append(measure_korvo(build_dir, display))
            floor.append(measure_floor(build_dir, display))
    for k, f in zip(korvo, floor):
        print(f"popup open  korvo {k:6.1f} ms  floor {f:6.1f} ms  ratio {k / f:.2f}x (median of {OPENS})")
    k, f = statistics.median(korvo), statistics.median(floor)
    print(f"median      korvo {k:6.1f} ms  floor {f:6.1f} ms  ratio {k / f:.2f}x")
    # Each round's pair met the same machine: the median of their ratios
    # holds when the machine's speed drifts between rounds.
    pair_ratio = statistics.median(a / b for a, b in zip(korvo, floor))
    print(f"median of the rounds' ratios {pair_ratio:.2f}x")


if __name__ == "__main__":
    main()
