#!/usr/bin/env python3
"""Start-up of korvo against a minimal Qt WebEngine program on the same page.

Each run starts the program, waits for the start page's load end (korvo's
diagnostic line, the minimal program's "loaded"), reads the resident memory
at that moment, then ends the program. Prints the medians and the ratios.
Usage: bench/startup.py BUILD_DIR [RUNS]"""
import os
import statistics
import subprocess
import sys
import time

from benchlib import ShellFolder, XDisplay, resident_kib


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


def main():
    build_dir = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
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
