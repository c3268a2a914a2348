#!/usr/bin/env python3
"""Start-up of korvo against a minimal Qt WebEngine program on the same page.

Each run starts the program on a private Xvfb display, waits for the start
page's load end on standard output, reads the resident memory at that moment,
then ends the program. Prints the medians of the runs and the ratios.
Usage: bench/startup.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(command, marker, env):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env)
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
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"])
    time.sleep(1)
    try:
        work = tempfile.mkdtemp()
        shutil.copy(os.path.join(build, "korvo"), work)
        shutil.copytree(os.path.join(build, "webapp"), os.path.join(work, "webapp"))
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=work)
        env.pop("QT_QPA_PLATFORM", None)
        page = os.path.join(work, "webapp", "index.html")
        programs = {
            "korvo": ([os.path.join(work, "korvo")], b"OnBeforePopup END"),
            "minimal": ([os.path.join(build, "minimal_browser"), page], b"loaded"),
        }
        results = {name: [] for name in programs}
        for _ in range(runs):
            for name, (command, marker) in programs.items():
                results[name].append(run_once(command, marker, env))
        medians = {}
        for name, samples in results.items():
            seconds = statistics.median(s for s, _ in samples)
            memory = statistics.median(m for _, m in samples)
            medians[name] = (seconds, memory)
            print(f"{name:8} start-up {seconds * 1000:7.0f} ms   resident {memory / 1024:6.1f} MiB")
        print(f"ratio    start-up {medians['korvo'][0] / medians['minimal'][0]:.2f}x"
              f"   resident {medians['korvo'][1] / medians['minimal'][1]:.2f}x")
        shutil.rmtree(work)
    finally:
        xvfb.kill()


if __name__ == "__main__":
    main()
