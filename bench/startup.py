#!/usr/bin/env python3
"""Start-up of korvo against a minimal Qt WebEngine program on the same page.

Each run starts the program, waits for the start page's load end (korvo's
diagnostic line, the minimal program's "loaded"), reads the resident memory
at that moment, then ends the program. Prints the medians and the ratios.

With --used, both start on a start page that reads what it stored in
localStorage and IndexedDB and logs it, each from a fresh profile and from
its own copy of a used profile (used_profile.py), in turn; the time is to
that log line. --korvo measures another build's korvo against this floor.
Usage: bench/startup.py BUILD_DIR [RUNS] [--used [--korvo KORVO]]"""
import argparse
import os
import shutil
import statistics
import subprocess
import time

import used_profile
from benchlib import ShellFolder, XDisplay, console_lines, resident_kib

STORED_PAGE = """<!doctype html><body><script>
const stored = localStorage.getItem('kiosk-state');
const open = indexedDB.open('kiosk', 1);
open.onupgradeneeded = () => open.result.createObjectStore('items');
open.onsuccess = () => {
  const get = open.result.transaction('items').objectStore('items').get('state');
  get.onsuccess = () => console.log('bench-stored:' + stored + ',' + get.result);
};
open.onerror = () => console.log('bench-stored:failed');
</script></body>"""
# Where the minimal program keeps its named profile below its HOME.
FLOOR_PROFILE = os.path.join(".local", "share", "minimal_browser", "QtWebEngine", "minimal")


def time_to_marker(command, marker, env):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    seen = b""
    while marker not in seen:
        chunk = process.stdout.read1(4096)
        if not chunk:
            raise RuntimeError(f"{command[0]} ended before loading")
        seen += chunk
    elapsed = time.monotonic() - start
    memory = resident_kib(process.pid)
    process.kill()
    process.wait()
    return elapsed, memory


def time_to_stored(command, env):
    """Seconds to the page's log of what it found, resident KiB, and what it found."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    found = next(console_lines(process, "bench-stored:"), None)
    elapsed = time.monotonic() - start
    memory = resident_kib(process.pid)
    process.kill()
    process.wait()
    if found is None:
        raise RuntimeError(f"{command[0]} ended before the page read its stores")
    return elapsed, memory, found


def korvo_start(folder, profile, env):
    """korvo's command and environment, its Webkit folder a copy of profile."""
    webkit = os.path.join(folder.path, "Webkit")
    shutil.rmtree(webkit, ignore_errors=True)
    if profile:
        shutil.copytree(profile, webkit)
    return [os.path.join(folder.path, "korvo")], dict(env, HOME=folder.path)


def floor_start(folder, profile, env, build_dir):
    """The minimal program's command and environment, a home of its own
    holding a copy of profile where the program keeps its profile."""
    home = os.path.join(folder.path, "floor-home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    if profile:
        # The engine's own files and the cache stay with korvo's profile.
        shutil.copytree(profile, os.path.join(home, FLOOR_PROFILE),
                        ignore=lambda _, names: [n for n in names if n in ("Engine", "Cache")])
    return ([os.path.join(build_dir, "minimal_browser"),
             os.path.join(folder.path, "webapp", "index.html")], dict(env, HOME=home))


def used_mode(build_dir, runs, korvo):
    profile = used_profile.cached(build_dir)
    print(f"used profile: {used_profile.describe(profile)}")
    folder = ShellFolder(build_dir, {"index.html": STORED_PAGE})
    if korvo:
        shutil.copy(korvo, os.path.join(folder.path, "korvo"))
    expected = {None: "null,undefined", profile: f"{used_profile.STORED},{used_profile.STORED}"}
    starts = {"korvo": korvo_start,
              "minimal": lambda *args: floor_start(*args, build_dir)}
    results = {}
    with XDisplay() as display:
        env = {k: v for k, v in display.env.items() if not k.startswith("XDG_")}
        env.update(XDG_RUNTIME_DIR=folder.runtime_dir, QT_LOGGING_RULES="js.info=true")
        for _ in range(runs):
            for used in (None, profile):
                for name, start in starts.items():
                    elapsed, memory, found = time_to_stored(*start(folder, used, env))
                    if found != expected[used]:
                        raise RuntimeError(f"{name} found {found!r}")
                    results.setdefault((name, bool(used)), []).append((elapsed, memory))
    folder.remove()
    for used in (False, True):
        report("used" if used else "fresh", results[("korvo", used)], results[("minimal", used)])


def report(label, korvo, floor):
    """Medians of (seconds, KiB) runs of korvo and of the floor, and ratios."""
    medians = {}
    for name, samples in (("korvo", korvo), ("minimal", floor)):
        medians[name] = (statistics.median(s for s, _ in samples),
                         statistics.median(m for _, m in samples))
        print(f"{label:5} {name:8} stored value shown {medians[name][0] * 1000:6.0f} ms   "
              f"resident {medians[name][1] / 1024:6.1f} MiB   (median of {len(samples)})")
    pair_ratio = statistics.median(k[0] / m[0] for k, m in zip(korvo, floor))
    print(f"{label:5} ratio    stored value shown "
          f"{medians['korvo'][0] / medians['minimal'][0]:.2f}x "
          f"(median of the runs' ratios {pair_ratio:.2f}x)   "
          f"resident {medians['korvo'][1] / medians['minimal'][1]:.2f}x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("runs", nargs="?", type=int, default=10)
    parser.add_argument("--used", action="store_true")
    parser.add_argument("--korvo")
    arguments = parser.parse_args()
    build_dir = os.path.abspath(arguments.build_dir)
    runs = arguments.runs
    if arguments.used:
        used_mode(build_dir, runs, arguments.korvo and os.path.abspath(arguments.korvo))
        return
    with open(os.path.join(build_dir, "webapp", "index.html"), encoding="utf-8") as page:
        start_page = page.read()
    folder = ShellFolder(build_dir, {"index.html": start_page})
    for name in os.listdir(os.path.join(build_dir, "webapp")):
        if name != "index.html":
            with open(os.path.join(build_dir, "webapp", name), "rb") as source, \
                 open(os.path.join(folder.path, "webapp", name), "wb") as target:
                target.write(source.read())
    programs = {
        "korvo": ([os.path.join(folder.path, "korvo")], b"OnBeforePopup END"),
        "minimal": ([os.path.join(build_dir, "minimal_browser"),
                     os.path.join(folder.path, "webapp", "index.html")], b"loaded"),
    }
    results = {name: [] for name in programs}
    with XDisplay() as display:
        env = dict(display.env, XDG_RUNTIME_DIR=folder.runtime_dir)
        for _ in range(runs):
            for name, (command, marker) in programs.items():
                results[name].append(time_to_marker(command, marker, env))
    folder.remove()
    medians = {}
    for name, samples in results.items():
        medians[name] = (statistics.median(s for s, _ in samples),
                         statistics.median(m for _, m in samples))
        print(f"{name:8} start-up {medians[name][0] * 1000:6.0f} ms   "
              f"resident {medians[name][1] / 1024:6.1f} MiB   (median of {runs})")
    print(f"ratio    start-up {medians['korvo'][0] / medians['minimal'][0]:.2f}x   "
          f"resident {medians['korvo'][1] / medians['minimal'][1]:.2f}x")


if __name__ == "__main__":
    main()
