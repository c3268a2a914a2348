#!/usr/bin/env python3
"""A page calling cef.korvo.PopWindow 1,000 times in one script: the time until
the page's bridge answers again, the time until the last call's popup page has
loaded, how many other popup pages loaded, and resident memory before the
flood, with its popup open and once that popup is closed. A single PopWindow,
opened and closed the same way first, is the reference for what one popup
costs.
Usage: bench/popup_flood.py BUILD_DIR [RUNS]"""
import os
import statistics
import sys

from benchlib import ShellFolder, XDisplay, console_lines, resident_kib

CALLS = 1000
SETTLE_MS = 3000  # for the engine to settle after a start or a closed page

# The page logs each step; the bench reads resident memory at the steps that
# name a moment. A popup page tells the main page it has loaded through a
# storage event (the two pages share the file origin and the profile).
START_PAGE = """<html><body><script>
const log = (text) => console.log('bench:' + text);
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let answer = null;
function OnCloseEvent(code, text) { if (answer) answer(); }
// A bridge round trip; Close also closes the popup's browser, if there is one.
const close = () => new Promise((resolve) => { answer = resolve; cef.korvo.Close(-1, ''); });
let loaded = null;
addEventListener('storage', (e) => { if (e.key === 'loaded' && loaded) loaded(e.newValue); });
const popupLoads = (last) => new Promise((resolve) => {
  let others = 0;
  loaded = (value) => {
    const [number, time] = value.split(' ').map(Number);
    if (number === last) resolve([time, others]); else ++others;
  };
});
const popup = (i) => location.href.replace('index.html', 'popup.html?' + i);
async function phase(name, calls) {
  await wait(%(settle)d);
  log('memory ' + name + '-before');
  const last = popupLoads(calls - 1);
  const start = Date.now();
  for (let i = 0; i < calls; ++i) cef.korvo.PopWindow(640, 480, popup(i), 'Flood ' + i);
  await close();
  log('answered ' + name + ' ' + (Date.now() - start));
  const [time, others] = await last;
  log('popup ' + name + ' ' + (time - start) + ' ' + others);
  log('memory ' + name + '-open');
  await close();
  await wait(%(settle)d);
  log('memory ' + name + '-closed');
}
(async () => {
  localStorage.clear();
  await phase('single', 1);
  await phase('flood', %(calls)d);
  log('done');
})();
</script></body></html>""" % {"settle": SETTLE_MS, "calls": CALLS}

POPUP_PAGE = """<html><body>popup<script>
addEventListener('load', () =>
  localStorage.setItem('loaded', location.search.slice(1) + ' ' + Date.now()));
</script></body></html>"""


def run_once(build_dir, display):
    folder = ShellFolder(build_dir, {"index.html": START_PAGE, "popup.html": POPUP_PAGE})
    shell = folder.start(display)
    figures = {}
    try:
        for line in console_lines(shell, "bench:"):
            words = line.split()
            if words[0] == "memory":
                figures[words[1]] = resident_kib(shell.pid) / 1024
            elif words[0] == "answered":
                figures[words[1] + " answered ms"] = float(words[2])
            elif words[0] == "popup":
                figures[words[1] + " popup ms"] = float(words[2])
                figures[words[1] + " other popups"] = float(words[3])
            elif words[0] == "done":
                break
    finally:
        shell.kill()
        shell.wait()
        folder.remove()
    return figures


def main():
    build_dir = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with XDisplay() as display:
        results = [run_once(build_dir, display) for _ in range(runs)]
    for key in results[0]:
        values = [result[key] for result in results if key in result]
        unit = "" if key.endswith(("ms", "popups")) else " MiB"
        print(f"{key:22} median {statistics.median(values):8.1f}{unit}   runs: " +
              ", ".join(f"{value:.1f}" for value in values))


if __name__ == "__main__":
    main()
