#!/usr/bin/env python3
"""Download throughput: a 256 MiB file from a loopback server saved by korvo
(timed by the page from OnBeforeDownload to OnDownloadComplete, so the save
dialog is not counted) against curl saving the same file to disk, and
against a bare Qt WebEngine program (the engine's own floor).
Usage: bench/download.py BUILD_DIR"""
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

from benchlib import ShellFolder, XDisplay, console_lines

SIZE = 256 * 1024 * 1024

START_PAGE = """<html><body><script>
let started = 0;
function OnBeforeDownload() { started = performance.now(); }
let updates = 0;
function OnDownloadUpdated() { ++updates; }
function OnDownloadComplete() {
  console.log('bench:download ' + (performance.now() - started) + ' ' + updates);
}
const link = document.createElement('a');
link.href = '%s';
document.body.appendChild(link);
link.click();
</script></body></html>"""


def serve(folder):
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    handler.func.log_message = lambda *args: None
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def accept_save_dialog(display):
    """Presses Return in the save dialog, which proposes the downloads folder."""
    for _ in range(200):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Save"],
                               env=display.env, capture_output=True, text=True).stdout.split()
        if found:
            subprocess.run(["xdotool", "windowactivate", "--sync", found[0], "key", "Return"],
                           env=display.env)
            return
        time.sleep(0.1)
    raise RuntimeError("no save dialog")


def main():
    build_dir = os.path.abspath(sys.argv[1])
    served = tempfile.mkdtemp(prefix="korvo-served-")
    with open(os.path.join(served, "big.bin"), "wb") as big:
        big.truncate(SIZE)
    server = serve(served)
    url = f"http://127.0.0.1:{server.server_port}/big.bin"

    with XDisplay() as display:
        folder = ShellFolder(build_dir, {"index.html": START_PAGE % url})
        os.makedirs(os.path.join(folder.path, "Downloads"))
        shell = folder.start(display)
        accept_save_dialog(display)
        for line in console_lines(shell, "bench:download "):
            milliseconds, updates = line.split()
            korvo_seconds = float(milliseconds) / 1000
            break
        shell.kill()
        shell.wait()
        folder.remove()

        floor = subprocess.run([os.path.join(build_dir, "download_floor"), url, served],
                               env=display.env, capture_output=True, text=True, timeout=120)
        floor_seconds = float(floor.stdout.split()[1]) / 1000

    target = os.path.join(served, "curl.bin")
    start = time.monotonic()
    subprocess.run(["curl", "-s", "-o", target, url], check=True)
    curl_seconds = time.monotonic() - start
    server.shutdown()
    subprocess.run(["rm", "-rf", served])

    mib = SIZE / (1024 * 1024)
    print(f"download 256 MiB  korvo {mib / korvo_seconds:7.0f} MiB/s ({korvo_seconds:.2f} s, "
          f"{updates} progress calls)")
    print(f"                  engine floor {mib / floor_seconds:7.0f} MiB/s ({floor_seconds:.2f} s)")
    print(f"                  curl  {mib / curl_seconds:7.0f} MiB/s ({curl_seconds:.2f} s)")
    print(f"                  ratio {curl_seconds / korvo_seconds:.2f}x of curl's throughput, "
          f"{floor_seconds / korvo_seconds:.2f}x of the engine's")


if __name__ == "__main__":
    main()
