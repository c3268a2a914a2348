#!/usr/bin/env python3
"""Whether what a start page stores as it starts reaches the disk, on a busy
machine: korvo against the minimal Qt WebEngine program on the same page.

Each round starts SHELLS copies of one program side by side on one display,
each in a folder of its own, on a page that writes a value of its own to
localStorage as it is parsed; then counts the copies whose value is still in
no file of their profile's Local Storage 40 s later, and ends them. The
programs take rounds in turn. Run it pinned to few cores (taskset -c 2,3) so
that the starts crowd each other. Prints how many writes of how many never
reached the disk. Usage: bench/storage_at_start.py BUILD_DIR [ROUNDS [SHELLS]]"""
import argparse
import os
import subprocess
import time

from benchlib import ShellFolder, XDisplay

WAIT_SECONDS = 40
PAGE = ("<!doctype html><body><script>localStorage.setItem('kept', '%s');"
        "console.log('bench-written')</script></body>")


def on_disk(folder, value):
    """Whether value is in a file of a Local Storage folder below folder."""
    for root, _, files in os.walk(folder):
        if os.path.basename(root) != "leveldb" or "Local Storage" not in root:
            continue
        for name in files:
            try:
                with open(os.path.join(root, name), "rb") as stored:
                    if value in stored.read():
                        return True
            except OSError:
                pass
    return False


def start(program, build_dir, folder, display):
    if program == "korvo":
        return folder.start(display)
    env = dict(display.env, HOME=folder.path, XDG_RUNTIME_DIR=folder.runtime_dir)
    return subprocess.Popen([os.path.join(build_dir, "minimal_browser"),
                             os.path.join(folder.path, "webapp", "index.html")],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def round_of(program, build_dir, shells, display, tag):
    """How many of shells side by side never wrote their value to disk."""
    values = [f"bench-{tag}-{i}-{time.time()}".encode() for i in range(shells)]
    folders = [ShellFolder(build_dir, {"index.html": PAGE % value.decode()}) for value in values]
    processes = [start(program, build_dir, folder, display) for folder in folders]
    pending = set(range(shells))
    deadline = time.monotonic() + WAIT_SECONDS
    while pending and time.monotonic() < deadline:
        pending = {i for i in pending if not on_disk(folders[i].path, values[i])}
        time.sleep(0.2)
    for process in processes:
        process.kill()
    for process in processes:
        process.wait()
    for folder in folders:
        folder.remove()
    return len(pending)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("rounds", nargs="?", type=int, default=10)
    parser.add_argument("shells", nargs="?", type=int, default=10)
    arguments = parser.parse_args()
    build_dir = os.path.abspath(arguments.build_dir)
    lost = {"korvo": 0, "minimal": 0}
    with XDisplay() as display:
        for n in range(arguments.rounds):
            for program in lost:
                lost[program] += round_of(program, build_dir, arguments.shells, display,
                                          f"{program}-{n}")
    total = arguments.rounds * arguments.shells
    for program, count in lost.items():
        print(f"{program:8} {count} of {total} start-up writes never reached the disk")


if __name__ == "__main__":
    main()
