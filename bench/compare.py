#!/usr/bin/env python3
"""Times kov45l beside vim and THE as a user meets them: each editor runs in a
tmux pane of 120x40 on generated files of 80-byte records, and every figure is
what the pane shows (or the file on disk holds) after the keys are sent.

For each size of file and each run, every editor gets two fresh sessions:

  A: start -> first screen -> BOTTOM -> (resident memory) -> CHANGE ALL of
     every 10th line -> SAVE -> (resident memory)
  B: start -> first screen -> FIND of the word on the last line

The report gives the median of the runs of each figure, and kov45l's ratio to
vim and to THE. bench/compare.sh builds the program and calls this script.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RECORD = 80  # bytes a record, its LF included
FIRST_MARK = "0000000001 lorem"
LAST_MARK = "LASTRECORD"
POLL = 0.01  # seconds between looks at the pane or the file
SETTLE = 0.3  # seconds left to an editor before its memory is read


def record(i, n):
    text = "%010d lorem ipsum dolor sit amet" % i
    if i == n:
        text += " needle " + LAST_MARK
    elif i % 10 == 0:
        text += " target"
    return text.ljust(RECORD - 1, ".") + "\n"


def changed_lines(n):
    """How many records hold "target": every 10th but the last."""
    return n // 10 - (1 if n % 10 == 0 else 0)


def write_file(path, n):
    with open(path, "w", encoding="ascii") as out:
        chunk = []
        for i in range(1, n + 1):
            chunk.append(record(i, n))
            if len(chunk) == 100000:
                out.write("".join(chunk))
                chunk = []
        out.write("".join(chunk))


def parse_size(text):
    m = re.fullmatch(r"(\d+)([kKmM]?)", text)
    if not m:
        raise argparse.ArgumentTypeError("a size is a count of lines, e.g. 100k, 1M, 5M: " + text)
    return int(m.group(1)) * {"": 1, "k": 1000, "m": 1000000}[m.group(2).lower()]


def size_name(n):
    if n % 1000000 == 0:
        return "%dM" % (n // 1000000)
    if n % 1000 == 0:
        return "%dk" % (n // 1000)
    return str(n)


class Timeout(Exception):
    pass


class Exited(Exception):
    pass


class Tmux:
    """A tmux server of this run's own, on its own socket and without any
    configuration file; a keeper session holds it up between editors."""

    def __init__(self):
        self.socket = "kov-compare-%d" % os.getpid()
        self.run("-f", "/dev/null", "new-session", "-d", "-s", "keep", "-x", "120", "-y", "40")
        self.counter = 0

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, check=check)

    def start(self, argv, env):
        self.counter += 1
        name = "e%d" % self.counter
        command = ["env"] + ["%s=%s" % kv for kv in env.items()] + argv
        self.run("new-session", "-d", "-s", name, "-x", "120", "-y", "40", "--", *command)
        return name

    def capture(self, name):
        r = self.run("capture-pane", "-p", "-t", name, check=False)
        if r.returncode != 0:
            raise Exited()
        return r.stdout

    def pane_pid(self, name):
        r = self.run("display-message", "-p", "-t", name, "#{pane_pid}", check=False)
        return int(r.stdout.strip()) if r.returncode == 0 and r.stdout.strip() else None

    def send(self, name, keys):
        """keys: tmux key names, or ("text", s) for literal text; one tmux call."""
        args = []
        for k in keys:
            if args:
                args.append(";")
            if isinstance(k, tuple):
                args += ["send-keys", "-t", name, "-l", k[1]]
            else:
                args += ["send-keys", "-t", name, k]
        self.run(*args)

    def kill(self, name):
        self.run("kill-session", "-t", name, check=False)

    def close(self):
        self.run("kill-server", check=False)


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def comm(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return ""


def editor_pid(pane_pid):
    """The editor: the pane's process (env executes the editor in its place),
    or the first child below a shell."""
    pid = pane_pid
    while pid and comm(pid) in ("sh", "bash", "dash"):
        kids = children(pid)
        if not kids:
            break
        pid = kids[0]
    return pid


def resident_bytes(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


def wait_until(test, deadline):
    """Polls test() until it is true; Timeout past the deadline (a monotonic time)."""
    while True:
        if test():
            return time.monotonic()
        if time.monotonic() > deadline:
            raise Timeout()
        time.sleep(POLL)


class Editor:
    """How one editor is started and does each action. Each action is a list of
    keys; its end is a text on the pane (a regular expression) or, for SAVE,
    the new file complete on disk."""

    def __init__(self, name, argv, env, bottom, find, change, change_done, save):
        self.name, self.argv, self.env = name, argv, env
        self.bottom, self.find, self.change, self.change_done, self.save = bottom, find, change, change_done, save


def command(text):
    return [("text", text), "Enter"]


def editors(program, tree, home):
    kov_command = lambda text: ["Home"] + command(text)  # Home moves to the command field
    return {
        "kov45l": Editor("kov45l", [program], {"KOVLE45": tree, "HOME": home},
                         bottom=kov_command("BOTTOM"), find=kov_command("FIND needle"),
                         change=kov_command("CHANGE target replaced ALL"),
                         change_done=r"Changed \d+ occurrences", save=kov_command("SAVE")),
        "vim": Editor("vim", ["vim", "-u", "NONE", "-N", "-n"], {"HOME": home},
                      bottom=["G"], find=command("/needle"), change=command(":%s/target/replaced/g"),
                      change_done=r"\d+ substitutions on \d+ lines", save=command(":w")),
        # THE changes from the current line on: TOP first, then every line to the end.
        "THE": Editor("THE", ["the"], {"HOME": home},
                      bottom=command("bottom"), find=command("/needle/"),
                      change=command("top") + command("change /target/replaced/ * *"),
                      change_done=r"\d+ occurrence\(s\) changed", save=command("save")),
    }


class Runner:
    def __init__(self, tmux, timeout):
        self.tmux, self.timeout = tmux, timeout

    def on_pane(self, name, pattern, since):
        regex = re.compile(pattern)
        return wait_until(lambda: regex.search(self.tmux.capture(name)) is not None, since + self.timeout) - since

    def act(self, name, keys, pattern):
        t0 = time.monotonic()
        self.tmux.send(name, keys)
        return self.on_pane(name, pattern, t0)

    def stop(self, name, pid):
        self.tmux.kill(name)
        deadline = time.monotonic() + 5
        while pid and os.path.exists("/proc/%d" % pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        if pid and os.path.exists("/proc/%d" % pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def session(self, editor, path, steps):
        """Starts the editor on path and runs steps(name, pid, t0, results);
        a step that times out or finds the editor gone ends the session, the
        figures it had not reached being marked so."""
        results = {}
        t0 = time.monotonic()
        name = self.tmux.start(editor.argv + [path], editor.env)
        pane = self.tmux.pane_pid(name)
        try:
            results["first"] = self.on_pane(name, re.escape(FIRST_MARK), t0)
            steps(name, editor_pid(pane), t0, results)
        except Timeout:
            results["failed"] = "timeout"
        except Exited:
            results["failed"] = "exited"
        finally:
            self.stop(name, pane)
        return results

    def load_change_save(self, editor, path, expected_size, expected_tail):
        def steps(name, pid, t0, r):
            self.tmux.send(name, editor.bottom)
            r["bottom"] = self.on_pane(name, LAST_MARK, t0)
            time.sleep(SETTLE)
            r["rss_load"] = resident_bytes(pid)
            r["change"] = self.act(name, editor.change, editor.change_done)
            t1 = time.monotonic()
            self.tmux.send(name, editor.save)
            r["save"] = wait_until(lambda: saved(path, expected_size, expected_tail), t1 + self.timeout) - t1
            r["change_save"] = r["change"] + r["save"]
            time.sleep(SETTLE)
            r["rss_change"] = resident_bytes(pid)
        return self.session(editor, path, steps)

    def first_find(self, editor, path):
        def steps(name, pid, t0, r):
            r["find"] = self.act(name, editor.find, LAST_MARK)
        return self.session(editor, path, steps)


def saved(path, size, tail):
    """True once the file at path is the changed file, whole."""
    try:
        if os.stat(path).st_size != size:
            return False
        with open(path, "rb") as f:
            f.seek(-len(tail), os.SEEK_END)
            return f.read() == tail
    except OSError:
        return False


def fresh_copy(master, path):
    shutil.copyfile(master, path)
    with open(path, "rb+") as f:
        os.fsync(f.fileno())  # its writeback is not to fall in a measurement


MEASURES = [
    # key, label, kind
    ("first", "first screen", "time"),
    ("bottom", "open + BOTTOM", "time"),
    ("rss_load", "resident memory after a full load", "memory"),
    ("find", "FIND of the last line as the first command", "time"),
    ("change", "CHANGE ALL (every 10th line)", "time"),
    ("change_save", "CHANGE ALL + SAVE", "time"),
    ("rss_change", "resident memory after CHANGE ALL + SAVE", "memory"),
]


def median_or_failure(samples):
    """The median of the samples, or the failure ("timeout", "exited") when
    any run did not reach the figure."""
    failures = [s for s in samples if isinstance(s, str)]
    if failures or not samples:
        return failures[0] if failures else "n/a"
    return statistics.median(samples)


def show(value, kind, file_bytes):
    if isinstance(value, str):
        return value
    if kind == "time":
        return "%.2f s" % value
    return "%d MB (%.2f×)" % (round(value / 1e6), value / file_bytes)


def ratio(a, b):
    if isinstance(a, str) or isinstance(b, str) or not b:
        return "–"
    return "%.2f×" % (a / b)


def report(names, sizes, samples, runs, loads, out):
    peers = [n for n in names if n != "kov45l"] if "kov45l" in names else []
    lines = ["| | " + " | ".join(names + ["kov45l/" + n for n in peers]) + " |",
             "|---" * (1 + len(names) + len(peers)) + "|"]
    for key, label, kind in MEASURES:
        for n in sizes:
            med = {e: median_or_failure(samples[(e, n, key)]) for e in names}
            cells = [show(med[e], kind, n * RECORD) for e in names]
            cells += [ratio(med["kov45l"], med[e]) for e in peers]
            lines.append("| %s, %s | %s |" % (label, size_name(n), " | ".join(cells)))
    print("Medians of %d runs in tmux 120x40, files of 80-byte records; memory is VmRSS, and × the file's size."
          % runs, file=out)
    print("Load average (1, 5, 15 min) at the start: %s; at the end: %s\n" % loads, file=out)
    print("\n".join(lines), file=out)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--program", required=True, help="the kov45l binary of a built installation tree")
    ap.add_argument("--runs", type=int, default=5, help="runs of every measurement (default 5)")
    ap.add_argument("--sizes", default="1M,5M", help="line counts of the files, e.g. 100k,1M,5M (default 1M,5M)")
    ap.add_argument("--editors", default="kov45l,vim,THE", help="which of kov45l,vim,THE to run")
    ap.add_argument("--timeout", type=float, default=120, help="seconds one measurement may take (default 120)")
    ap.add_argument("--raw", help="also write every sample to this file, one JSON object a line")
    ap.add_argument("--workdir", help="directory for the files (default: a new one under $TMPDIR, removed after)")
    args = ap.parse_args()

    sizes = [parse_size(s) for s in args.sizes.split(",") if s]
    scratch = args.workdir or tempfile.mkdtemp(prefix="kov-compare-")
    os.makedirs(scratch, exist_ok=True)
    home = os.path.join(scratch, "home")
    tree = os.path.join(scratch, "kov")
    os.makedirs(home, exist_ok=True)
    # A private copy of the installation tree: the editor writes its settings there.
    shutil.rmtree(tree, ignore_errors=True)
    shutil.copytree(os.path.dirname(os.path.dirname(os.path.abspath(args.program))), tree)
    known = editors(os.path.join(tree, "bin", os.path.basename(args.program)), tree, home)
    names = [e for e in args.editors.split(",") if e]
    for e in names:
        if e not in known:
            ap.error("unknown editor " + e)

    tmux = Tmux()
    runner = Runner(tmux, args.timeout)
    samples = {}
    raw = open(args.raw, "w") if args.raw else None
    loads = [load_average()]
    try:
        for n in sizes:
            master = os.path.join(scratch, "records-%s.txt" % size_name(n))
            write_file(master, n)
            size = n * RECORD
            expected_size = size + 2 * changed_lines(n)
            tail = record(n, n).encode()
            work = os.path.join(scratch, "work")
            for run in range(1, args.runs + 1):
                for e in names:
                    shutil.rmtree(work, ignore_errors=True)
                    os.makedirs(work)
                    path = os.path.join(work, "records.txt")
                    fresh_copy(master, path)
                    r = runner.first_find(known[e], path)
                    find = r.get("find", r.get("failed", "n/a"))
                    r = runner.load_change_save(known[e], path, expected_size, tail)
                    r["find"] = find
                    for key, _, _ in MEASURES:
                        samples.setdefault((e, n, key), []).append(r.get(key, r.get("failed", "n/a")))
                    if raw:
                        raw.write(json.dumps({"editor": e, "lines": n, "run": run, **r}) + "\n")
                        raw.flush()
                    print("%s %s run %d: %s" % (size_name(n), e, run,
                                                ", ".join("%s=%s" % (k, "%.3f" % v if isinstance(v, float) else v)
                                                          for k, v in sorted(r.items()))), file=sys.stderr, flush=True)
            os.remove(master)
            shutil.rmtree(work, ignore_errors=True)
    finally:
        tmux.close()
        if raw:
            raw.close()
        if not args.workdir:
            shutil.rmtree(scratch, ignore_errors=True)
    loads.append(load_average())
    report(names, sizes, samples, args.runs, tuple(loads), sys.stdout)


if __name__ == "__main__":
    main()
