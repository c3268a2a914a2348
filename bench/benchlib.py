"""Shared pieces of the benchmarks: a private X display with a window manager,
a folder holding a copy of korvo beside a web app, and reading what a page
reports through its console."""
import os
import re
import shutil
import subprocess
import tempfile
import time


class XDisplay:
    """Xvfb on a display it picks itself, with openbox."""

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("QT_QPA_PLATFORM", None)
        config = os.path.join(os.path.dirname(__file__), "..", "tests", "support", "openbox_rc.xml")
        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", config], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        return self

    def __exit__(self, *exc):
        for process in (self.window_manager, self.server):
            process.kill()
            process.wait()


class ShellFolder:
    """A copy of korvo in a folder of its own, beside the given web app files."""

    def __init__(self, build_dir, files):
        self.path = tempfile.mkdtemp(prefix="korvo-bench-")
        shutil.copy(os.path.join(build_dir, "korvo"), self.path)
        for name, content in files.items():
            target = os.path.join(self.path, "webapp", name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as out:
                out.write(content)
        self.runtime_dir = os.path.join(self.path, "run")
        os.makedirs(self.runtime_dir, mode=0o700)

    def start(self, display, extra_env=None):
        # The engine writes a page's console messages to standard error only
        # with the "js" logging category on.
        env = dict(display.env, XDG_RUNTIME_DIR=self.runtime_dir, HOME=self.path,
                   QT_LOGGING_RULES="js.info=true")
        env.update(extra_env or {})
        return subprocess.Popen([os.path.join(self.path, "korvo")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def console_lines(process, prefix):
    """Yields what the page logs with console.log(prefix + ...), as the engine
    writes it to standard error, until the process ends."""
    pattern = re.compile(re.escape(prefix) + r"(.*?)(?:\"|$)")
    for raw in process.stderr:
        line = raw.decode("utf-8", "replace").rstrip("\n")
        match = pattern.search(line)
        if match:
            yield match.group(1)


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0
