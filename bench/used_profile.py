"""A profile such as a kiosk leaves after days of running, made by the engine.

korvo runs a page that stores through the engine: 300 MiB of arrays and
2,100 small records in IndexedDB (its log stays below the 4 MiB at which the
engine folds it into a table), a value in localStorage, the localStorage
commits of 100 loopback origins side by side (frames, each writing once a
second), then 2,000 navigations to loopback pages. The engine folds its Local
Storage log into a table every 64 KiB, a few hundred commits, so that log is
then extended to 26,000 commits through LevelDB (storage_log_extend), in the
form of the engine's own. The profile is kept in the build folder, keyed by
VERSION; delete the folder or change VERSION when the page changes."""
import http.server
import os
import shutil
import signal
import subprocess
import threading
import time

from benchlib import ShellFolder, XDisplay

VERSION = "1"
STORED = "kiosk-state-1"       # what the start page finds in both stores
WRITERS = 100                   # origins committing localStorage side by side
WRITE_SECONDS = 20
ARRAYS = 300                    # IndexedDB arrays of 1 MiB
SMALL_RECORDS = 2100            # IndexedDB records of 1 KiB: a log of 3 MiB
NAVIGATIONS = 2000              # Chromium throttles more than 200 in 10 s
LOG_RECORDS = 26000             # Local Storage commits appended to its log
WRITER_PREFIX = "http://127.1."

BUILDER_PAGE = """<!doctype html><body><script>
localStorage.setItem('kiosk-state', '%(stored)s');
for (const address of %(writers)s) {
  const frame = document.createElement('iframe');
  frame.src = address;
  frame.width = frame.height = 8;
  document.body.appendChild(frame);
}
async function fill() {
  const db = await new Promise((done, failed) => {
    const r = indexedDB.open('kiosk', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('items');
    r.onsuccess = () => done(r.result); r.onerror = failed; });
  const put = (key, value) => new Promise((done, failed) => {
    const t = db.transaction('items', 'readwrite');
    t.objectStore('items').put(value, key);
    t.oncomplete = done; t.onerror = failed; });
  for (let i = 0; i < %(arrays)d; ++i) await put('array-' + i, new Uint8Array(1 << 20).fill(i));
  for (let i = 0; i < %(small)d; ++i) await put('record-' + i, 'r'.repeat(1000) + i);
  await put('state', '%(stored)s');
  db.close();
}
const started = Date.now();
fill().then(() => setTimeout(() => { location.href = '%(visits)s/visit?0'; },
                             Math.max(0, %(seconds)d * 1000 - (Date.now() - started))));
</script></body>"""

WRITER_PAGE = b"""<!doctype html><script>
let n = 0;
setInterval(() => localStorage.setItem('state', 'w'.repeat(40) + String(n++).padStart(8, '0')), 1000);
</script>"""


class Sites(http.server.BaseHTTPRequestHandler):
    """The writer page on every writer origin, and a chain of pages each
    leading to the next on the visits origin."""
    visited = threading.Event()

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("/visit?"):
            step = int(self.path.split("?")[1])
            if step >= NAVIGATIONS:
                Sites.visited.set()
            body = f"<!doctype html><title>{step}</title><script>setTimeout(() => " \
                   f"location.href = '/visit?{step + 1}', 50)</script>".encode()
        else:
            body = WRITER_PAGE
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def serve(address, port=0):
    server = http.server.ThreadingHTTPServer((address, port), Sites)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def make(build_dir, target):
    """Has korvo write the profile, then moves its Webkit folder to target."""
    visits = serve("127.0.0.1")
    writers = [serve("127.1.0.1")]
    port = writers[0].server_address[1]
    writers += [serve(f"127.1.{n // 250}.{n % 250 + 1}", port) for n in range(1, WRITERS)]
    page = BUILDER_PAGE % {
        "stored": STORED, "arrays": ARRAYS, "small": SMALL_RECORDS, "seconds": WRITE_SECONDS,
        "writers": [f"http://{w.server_address[0]}:{port}/" for w in writers],
        "visits": f"http://127.0.0.1:{visits.server_address[1]}"}
    folder = ShellFolder(build_dir, {"index.html": page})
    started = time.monotonic()
    with XDisplay() as display:
        process = folder.start(display)
        threading.Thread(target=process.stderr.read, daemon=True).start()
        if not Sites.visited.wait(600):
            process.kill()
            raise RuntimeError("the profile's page did not finish")
        time.sleep(3)  # the last commits
        process.send_signal(signal.SIGTERM)
        process.wait(60)
    for server in writers + [visits]:
        server.shutdown()
    made = time.monotonic() - started
    storage = os.path.join(folder.path, "Webkit", "Local Storage", "leveldb")
    extend = os.path.join(build_dir, "storage_log_extend")
    if not os.path.exists(extend):
        raise RuntimeError("storage_log_extend was not built: it needs libleveldb-dev")
    subprocess.run([extend, storage, WRITER_PREFIX, str(LOG_RECORDS)], check=True,
                   stdout=subprocess.DEVNULL)
    shutil.move(os.path.join(folder.path, "Webkit"), target)
    folder.remove()
    return made


def cached(build_dir):
    """The profile's folder (a Webkit folder), made once per VERSION."""
    base = os.path.join(build_dir, f"bench-used-profile-{VERSION}")
    profile = os.path.join(base, "Webkit")
    if not os.path.exists(os.path.join(base, "made")):
        shutil.rmtree(base, ignore_errors=True)
        os.makedirs(base)
        made = make(build_dir, profile)
        with open(os.path.join(base, "made"), "w", encoding="utf-8") as stamp:
            stamp.write(f"{made:.0f} s\n")
        print(f"used profile made in {made:.0f} s: {describe(profile)}")
    return profile


def describe(profile):
    def size(path):
        if os.path.isfile(path):
            return os.path.getsize(path)
        return sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(path) for f in fs)
    storage = os.path.join(profile, "Local Storage", "leveldb")
    logs = [f for f in os.listdir(storage) if f.endswith(".log")]
    idb = os.path.join(profile, "IndexedDB")
    idb_logs = [os.path.join(d, f) for d, _, fs in os.walk(idb) for f in fs if f.endswith(".log")]
    return (f"Local Storage log {sum(size(os.path.join(storage, f)) for f in logs) / 2**20:.1f} MiB, "
            f"IndexedDB {size(idb) / 2**20:.0f} MiB (log "
            f"{sum(size(f) for f in idb_logs) / 2**20:.1f} MiB), "
            f"Visited Links {size(os.path.join(profile, 'Visited Links')) / 2**10:.0f} KiB, "
            f"History {size(os.path.join(profile, 'History')) / 2**10:.0f} KiB")
