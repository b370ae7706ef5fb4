#!/usr/bin/env python3
"""Times kov45l beside vim and THE as a user meets them: each editor runs in a
tmux pane of 120x40 on generated files of 80-byte records, and every figure is
what the pane shows (or the file on disk holds) after the keys are sent.

For each type of file (.txt, and .cbl with the delivered CBL profile:
colorization COBOL, backups on), each size and each run, every editor gets
four fresh sessions:

  A: start -> first screen -> BOTTOM -> (resident memory) -> TOP -> FIND of
     the word on the last line -> CHANGE ALL of every 10th line -> SAVE ->
     (resident memory) -> SORT descending on the record numbers
  B: start -> first screen -> FIND of the word on the last line
  C: start -> first screen -> CHANGE ALL -> SAVE
  D: start -> first screen -> SORT

and the peak resident memory of each session (VmHWM) is kept. GNU sort sorts
the same file the same way in the same run.

Then the CPU time the editor spends on single keys (a typed character and
ENTER, the line commands I, D, R and M, UNDO, PgDn, a FIND whose hit is far
away) in the middle of a file of --key-lines lines and of a 100-line file,
from /proc/PID/task/*/schedstat before the key and once the editor is idle
again; vim does the nearest of its own keys.

Then, with --bench-dir, the in-process benchmarks beside their GNU tools in
the same run: the file compare (Full, two files of 1M lines) beside diff,
with its peak memory; FIND and CHANGE over a file list beside grep -rl and
sed -i; the recursive file list of 100,000 files beside
find -printf '%s %T@\n'.

The report gives the median of the runs of each figure, and kov45l's ratio to
vim and to THE, with the load average beside them. bench/compare.sh builds the
program and calls this script.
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
FIRST_MARK = "0000000001 lorem"  # columns 8-17 hold the record's number, 1-6 a sequence number
LAST_MARK = "LASTRECORD"
POLL = 0.01  # seconds between looks at the pane or the file
SETTLE = 0.3  # seconds left to an editor before its memory is read


def record(i, n):
    text = "%06d %010d lorem ipsum dolor sit amet" % (i % 1000000, i)
    if i == n:
        text += " needle " + LAST_MARK
    elif i % 10 == 0:
        text += " target"
    # Dots up to column 60, blanks to the right bound of a COBOL source (72),
    # whose CHANGE may shift them, then dots in the identification columns.
    return text.ljust(60, ".").ljust(72).ljust(RECORD - 1, ".") + "\n"


def number_mark(i):
    return "%010d lorem" % i


def sorted_pattern(n):
    """The pane once the file is sorted descending and shown from the top: the
    last record right above the one before it."""
    return re.escape(number_mark(n)) + r"[^\n]*\n[^\n]*" + re.escape(number_mark(n - 1))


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


def resident_bytes(pid, field="VmRSS"):
    """VmRSS (now) or VmHWM (the peak) of the process, in bytes."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


def cpu_ns(pid):
    """The CPU time of every thread of the process so far, in nanoseconds."""
    total = 0
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass  # a thread that just ended
    except OSError:
        raise Exited()
    return total


def idle_cpu(pid, deadline, quiet=0.15):
    """The process's CPU time once it has not grown for `quiet` seconds."""
    last, since = cpu_ns(pid), time.monotonic()
    while True:
        time.sleep(POLL)
        now = cpu_ns(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return now
        if time.monotonic() > deadline:
            raise Timeout()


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

    def __init__(self, name, argv, env, bottom, top, find, change, change_done, save, sort, keys=None):
        self.name, self.argv, self.env = name, argv, env
        self.bottom, self.top, self.find, self.change, self.change_done, self.save = \
            bottom, top, find, change, change_done, save
        self.sort = sort
        # The single keys: (name, keys to get there, untimed, keys timed), the
        # first ones putting the cursor on line `at`.
        self.keys = keys


def command(text):
    return [("text", text), "Enter"]


def kov_keys(at):
    """kov45l's single keys, each from the prefix area of line `at` on the
    first row (LOCATE, then Tab from the command field)."""
    place = ["Home"] + command("LOCATE %d" % at) + ["Tab"]
    return [
        ("typed character + ENTER", place + ["Tab"], [("text", "x"), "Enter"]),
        ("I + ENTER", place, [("text", "i"), "Enter"]),
        ("D + ENTER", place, [("text", "d"), "Enter"]),
        ("R + ENTER", place, [("text", "r"), "Enter"]),
        ("M + A + ENTER", place, [("text", "m"), "Down", "Left", "Down", ("text", "a"), "Enter"]),
        ("UNDO", [], ["Home"] + command("UNDO")),
        ("PgDn", place, ["NPage"]),
        ("FIND, hit far away", place, ["Home"] + command("FIND needle")),
    ]


def vim_keys(at):
    place = ["Escape", ("text", "%dG" % at)]
    return [
        ("typed character + ENTER", place, [("text", "ix"), "Escape", "j"]),
        ("I + ENTER", place, [("text", "o"), "Escape"]),
        ("D + ENTER", place, [("text", "dd")]),
        ("R + ENTER", place, [("text", "yyp")]),
        ("M + A + ENTER", place, [("text", "ddjp")]),
        ("UNDO", [], [("text", "u")]),
        ("PgDn", place, ["C-f"]),
        ("FIND, hit far away", place, command("/needle")),
    ]


def editors(program, tree, home):
    kov_command = lambda text: ["Home"] + command(text)  # Home moves to the command field
    return {
        "kov45l": Editor("kov45l", [program], {"KOVLE45": tree, "HOME": home},
                         bottom=kov_command("BOTTOM"), top=kov_command("TOP"), find=kov_command("FIND needle"),
                         change=kov_command("CHANGE target replaced ALL"),
                         change_done=r"Changed \d+ occurrences", save=kov_command("SAVE"),
                         sort=kov_command("SORT 8 17 D;TOP"), keys=kov_keys),
        "vim": Editor("vim", ["vim", "-u", "NONE", "-N", "-n"], {"HOME": home},
                      bottom=["G"], top=[("text", "gg")], find=command("/needle"),
                      change=command(":%s/target/replaced/g"),
                      change_done=r"\d+ substitutions on \d+ lines", save=command(":w"),
                      # Sorted on what follows the first 7 columns: the record
                      # numbers, no two alike, lead it.
                      sort=command(r":sort! /^.\{7}/") + [("text", "gg")], keys=vim_keys),
        # THE changes from the current line on: TOP first, then every line to the end.
        "THE": Editor("THE", ["the"], {"HOME": home},
                      bottom=command("bottom"), top=command("top"), find=command("/needle/"),
                      change=command("top") + command("change /target/replaced/ * *"),
                      change_done=r"\d+ occurrence\(s\) changed", save=command("save"),
                      sort=command("sort * d 8 17") + command("top")),
    }


class Runner:
    def __init__(self, tmux, timeout, scratch):
        self.tmux, self.timeout, self.scratch = tmux, timeout, scratch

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
        # A HOME of its own: what a session killed in the middle of an edit
        # leaves there (its recovery, its registry) is not the next one's.
        home = tempfile.mkdtemp(prefix="home-", dir=self.scratch)
        t0 = time.monotonic()
        name = self.tmux.start(editor.argv + [path], {**editor.env, "HOME": home})
        pane = self.tmux.pane_pid(name)
        try:
            results["first"] = self.on_pane(name, re.escape(FIRST_MARK), t0)
            pid = editor_pid(pane)
            steps(name, pid, t0, results)
            results["peak"] = resident_bytes(pid, "VmHWM")
        except Timeout:
            results["failed"] = "timeout"
        except Exited:
            results["failed"] = "exited"
        finally:
            self.stop(name, pane)
            shutil.rmtree(home, ignore_errors=True)
        return results

    def change_save(self, editor, name, path, expected_size, expected_tail, r, suffix):
        r["change" + suffix] = self.act(name, editor.change, editor.change_done)
        before = os.stat(path)
        t1 = time.monotonic()
        self.tmux.send(name, editor.save)
        r["save" + suffix] = wait_until(lambda: saved(path, before, expected_size, expected_tail),
                                             t1 + self.timeout) - t1
        r["change_save" + suffix] = r["change" + suffix] + r["save" + suffix]

    def loaded(self, editor, path, n, expected_size, expected_tail):
        def steps(name, pid, t0, r):
            self.tmux.send(name, editor.bottom)
            r["bottom"] = self.on_pane(name, LAST_MARK, t0)
            time.sleep(SETTLE)
            r["rss_load"] = resident_bytes(pid)
            self.act(name, editor.top, re.escape(FIRST_MARK))
            r["find_loaded"] = self.act(name, editor.find, LAST_MARK)
            self.change_save(editor, name, path, expected_size, expected_tail, r, "_loaded")
            time.sleep(SETTLE)
            r["rss_change"] = resident_bytes(pid)
            r["sort_loaded"] = self.act(name, editor.sort, sorted_pattern(n))
        return self.session(editor, path, steps)

    def first_find(self, editor, path):
        def steps(name, pid, t0, r):
            r["find"] = self.act(name, editor.find, LAST_MARK)
        return self.session(editor, path, steps)

    def first_change(self, editor, path, expected_size, expected_tail):
        def steps(name, pid, t0, r):
            self.change_save(editor, name, path, expected_size, expected_tail, r, "")
        return self.session(editor, path, steps)

    def first_sort(self, editor, path, n):
        def steps(name, pid, t0, r):
            r["sort"] = self.act(name, editor.sort, sorted_pattern(n))
        return self.session(editor, path, steps)

    def single_keys(self, editor, path, n, runs):
        """The CPU time of each single key, in seconds: {name: [samples]}."""
        samples = {}

        def steps(name, pid, t0, r):
            at = max(1, n // 2)
            # The whole file loaded first: no load may go on behind a key.
            self.tmux.send(name, editor.bottom)
            self.on_pane(name, LAST_MARK, t0)
            for _ in range(runs):
                for label, place, keys in editor.keys(at):
                    if place:
                        self.tmux.send(name, place)
                    before = idle_cpu(pid, time.monotonic() + self.timeout)
                    self.tmux.send(name, keys)
                    after = idle_cpu(pid, time.monotonic() + self.timeout)
                    samples.setdefault(label, []).append((after - before) / 1e9)
        r = self.session(editor, path, steps)
        return samples, r.get("failed")


def saved(path, before, sizes, tail):
    """True once the file at path has been written again and is whole: one of
    the sizes (the records grown by the change, or kept at their length where
    the bounds absorb it) and the last record at its end."""
    try:
        now = os.stat(path)
        if (now.st_ino, now.st_mtime_ns) == (before.st_ino, before.st_mtime_ns) or now.st_size not in sizes:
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
    ("find_loaded", "FIND of the last line once loaded", "time"),
    ("change", "CHANGE ALL (every 10th line) as the first command", "time"),
    ("change_save", "CHANGE ALL + SAVE as the first commands", "time"),
    ("change_loaded", "CHANGE ALL once loaded", "time"),
    ("change_save_loaded", "CHANGE ALL + SAVE once loaded", "time"),
    ("rss_change", "resident memory after CHANGE ALL + SAVE", "memory"),
    ("sort", "SORT descending on columns 8-17 as the first command", "time"),
    ("sort_loaded", "SORT descending on columns 8-17 once loaded", "time"),
    ("peak", "peak resident memory of a session (the largest of A-D)", "memory"),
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


def report(names, types, sizes, samples, runs, loads, out):
    peers = [n for n in names if n != "kov45l"] if "kov45l" in names else []
    lines = ["| | " + " | ".join(names + ["kov45l/" + n for n in peers]) + " |",
             "|---" * (1 + len(names) + len(peers)) + "|"]
    for key, label, kind in MEASURES:
        for t in types:
            for n in sizes:
                med = {e: median_or_failure(samples.get((e, t, n, key), [])) for e in names}
                cells = [show(med[e], kind, n * RECORD) for e in names]
                cells += [ratio(med["kov45l"], med[e]) for e in peers]
                lines.append("| %s, %s .%s | %s |" % (label, size_name(n), t, " | ".join(cells)))
    print("Medians of %d runs in tmux 120x40, files of 80-byte records; memory is VmRSS (peak: VmHWM), and × the "
          "file's size." % runs, file=out)
    print("Load average (1, 5, 15 min) at the start: %s; at the end: %s\n" % loads, file=out)
    print("\n".join(lines), file=out)
    sort_lines = []
    for t in types:
        for n in sizes:
            gnu = median_or_failure(samples.get(("GNU sort", n), []))
            for key, how in (("sort", "as the first command"), ("sort_loaded", "once loaded")):
                med = {e: median_or_failure(samples.get((e, t, n, key), [])) for e in names}
                cells = [show(med[e], "time", 0) for e in names] + [show(gnu, "time", 0)]
                cells += [ratio(med[e], gnu) for e in names]
                sort_lines.append("| SORT %s, %s .%s | %s |" % (how, size_name(n), t, " | ".join(cells)))
    if sort_lines:
        print("\nSORT beside GNU sort (`LC_ALL=C sort -r -k1.8,1.17` writing the sorted file):\n", file=out)
        print("| | " + " | ".join(names + ["GNU sort"] + [e + "/sort" for e in names]) + " |", file=out)
        print("|---" * (2 + 2 * len(names)) + "|", file=out)
        print("\n".join(sort_lines), file=out)


def report_keys(names, key_sizes, keys, loads, out):
    if not keys:
        return
    labels = []
    for (_, _), per in keys.items():
        for label in per:
            if label not in labels:
                labels.append(label)
    columns = [(e, n) for n in key_sizes for e in names if (e, n) in keys]
    print("\nCPU time of single keys in the middle of the file (median, ms), from schedstat; load average %s:\n"
          % loads, file=out)
    print("| key | " + " | ".join("%s, %s lines" % (e, size_name(n)) for e, n in columns) + " |", file=out)
    print("|---" * (1 + len(columns)) + "|", file=out)
    for label in labels:
        cells = []
        for c in columns:
            v = keys[c].get(label)
            cells.append("%.2f" % (statistics.median(v) * 1e3) if v else "–")
        print("| %s | %s |" % (label, " | ".join(cells)), file=out)


# The in-process benchmarks, each beside its GNU tool in the same run:
# (program, environment, [(label, benchmark name, tool's benchmark name)]).
BENCHES = [
    ("bench_filecompare", {"KOV_BENCH_COMPARE_LINES": "1000000"},
     [("compare Full of two 1M-line files, 1% changed / diff", "BM_CompareFull", "BM_GnuDiff")]),
    ("bench_filesearch", {},
     [("file-list FIND over 10,000 files / grep -rl", "BM_FindInList", "BM_GrepRl"),
      ("file-list CHANGE over 1,000 files / sed -i", "BM_ChangeInList", "BM_SedI")]),
    ("bench_filelist", {},
     [("recursive file list of 100,000 files, first screen / find -printf '%s %T@\\n'",
       "BM_FirstScreen/recursive", "BM_Shell/find_stat_recursive")]),
]


def run_benches(bench_dir, runs, out):
    lines = []
    for program, env, rows in BENCHES:
        path = os.path.join(bench_dir, program)
        if not os.access(path, os.X_OK):
            lines.append("| %s | not built | | |" % program)
            continue
        wanted = [b for _, ours, tool in rows for b in (ours, tool)]
        r = subprocess.run([path, "--benchmark_format=json", "--benchmark_repetitions=%d" % runs,
                            "--benchmark_filter=^(%s)(/|$)" % "|".join(re.escape(w) for w in wanted)],
                           env={**os.environ, **env}, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            data = json.loads(r.stdout)
        except ValueError:
            lines.append("| %s | failed | | |" % program)
            continue
        times, extra = {}, {}
        for b in data.get("benchmarks", []):
            if b.get("run_type") != "iteration" or b.get("error_occurred"):
                continue
            # "BM_FirstScreen/recursive/min_time:2.000/real_time": the name and its capture.
            name = "/".join(part for part in b["run_name"].split("/")
                            if ":" not in part and part not in ("real_time", "manual_time"))
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
            times.setdefault(name, []).append(b["real_time"] * scale)
            if "peak_MB" in b:
                extra.setdefault(name, []).append(b["peak_MB"])
        for label, ours, tool in rows:
            a = statistics.median(times[ours]) if ours in times else "n/a"
            b = statistics.median(times[tool]) if tool in times else "n/a"
            memory = " (peak %d MB)" % statistics.median(extra[ours]) if ours in extra else ""
            lines.append("| %s | %s%s | %s | %s |" % (label, show(a, "time", 0), memory, show(b, "time", 0),
                                                     ratio(a, b)))
    print("\nIn-process benchmarks beside their GNU tools (medians of %d repetitions; load average %s):\n"
          % (runs, load_average()), file=out)
    print("| measure | kov45l | tool | ratio |\n|---|---|---|---|", file=out)
    print("\n".join(lines), file=out)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def gnu_sort(path, out):
    t0 = time.monotonic()
    subprocess.run(["sort", "-r", "-k1.8,1.17", "-o", out, path], env={**os.environ, "LC_ALL": "C"}, check=True)
    return time.monotonic() - t0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--program", required=True, help="the kov45l binary of a built installation tree")
    ap.add_argument("--runs", type=int, default=5, help="runs of every measurement (default 5)")
    ap.add_argument("--sizes", default="1M,5M", help="line counts of the files, e.g. 100k,1M,5M (default 1M,5M)")
    ap.add_argument("--types", default="cbl,txt",
                    help="file types: cbl (the delivered CBL profile), txt (default cbl,txt)")
    ap.add_argument("--editors", default="kov45l,vim,THE", help="which of kov45l,vim,THE to run")
    ap.add_argument("--key-lines", default="10M",
                    help="lines of the file the single keys are timed on, beside a 100-line file; 0: none")
    ap.add_argument("--bench-dir", help="where the in-process benchmark programs are (bench_filecompare...)")
    ap.add_argument("--timeout", type=float, default=120, help="seconds one measurement may take (default 120)")
    ap.add_argument("--raw", help="also write every sample to this file, one JSON object a line")
    ap.add_argument("--workdir", help="directory for the files (default: a new one under $TMPDIR, removed after)")
    args = ap.parse_args()

    sizes = [parse_size(s) for s in args.sizes.split(",") if s]
    types = [t for t in args.types.split(",") if t]
    key_lines = parse_size(args.key_lines)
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
    runner = Runner(tmux, args.timeout, scratch)
    samples = {}
    keys = {}
    raw = open(args.raw, "w") if args.raw else None
    loads = [load_average()]

    def note(e, what, r):
        if raw:
            raw.write(json.dumps({"editor": e, **what, **r}) + "\n")
            raw.flush()
        print("%s %s: %s" % (e, " ".join("%s=%s" % kv for kv in what.items()),
                             ", ".join("%s=%s" % (k, "%.3f" % v if isinstance(v, float) else v)
                                       for k, v in sorted(r.items()))), file=sys.stderr, flush=True)

    work = os.path.join(scratch, "work")
    try:
        for n in sizes:
            master = os.path.join(scratch, "records-%s" % size_name(n))
            write_file(master, n)
            size = n * RECORD
            expected_size = (size + 2 * changed_lines(n), size)
            tail = record(n, n).encode()
            for run in range(1, args.runs + 1):
                samples.setdefault(("GNU sort", n), []).append(gnu_sort(master, os.path.join(scratch, "sorted")))
                for t in types:
                    for e in names:
                        path = os.path.join(work, "records." + t)
                        r = {}
                        peaks = []
                        for session in ("find", "change", "sort", "loaded"):
                            shutil.rmtree(work, ignore_errors=True)
                            os.makedirs(work)
                            fresh_copy(master, path)
                            if session == "find":
                                got = runner.first_find(known[e], path)
                            elif session == "change":
                                got = runner.first_change(known[e], path, expected_size, tail)
                            elif session == "sort":
                                got = runner.first_sort(known[e], path, n)
                            else:
                                got = runner.loaded(known[e], path, n, expected_size, tail)
                            if isinstance(got.get("peak"), int):
                                peaks.append(got.pop("peak"))
                            failed = got.pop("failed", None)
                            r.update(got)
                            for key in {"find": ["find"], "change": ["change", "change_save"], "sort": ["sort"],
                                        "loaded": [k for k, _, _ in MEASURES
                                                   if k in ("bottom", "first", "rss_load", "rss_change")
                                                   or k.endswith("_loaded")]}[session]:
                                if key not in r:
                                    r[key] = failed or "n/a"
                        r["peak"] = max(peaks) if peaks else "n/a"
                        for key, _, _ in MEASURES:
                            samples.setdefault((e, t, n, key), []).append(r.get(key, "n/a"))
                        note(e, {"lines": n, "type": t, "run": run}, r)
            os.remove(master)
        shutil.rmtree(work, ignore_errors=True)
        if key_lines:
            for n in (key_lines, 100):
                master = os.path.join(scratch, "keys-%s" % size_name(n))
                write_file(master, n)
                for e in names:
                    if not known[e].keys:
                        continue
                    shutil.rmtree(work, ignore_errors=True)
                    os.makedirs(work)
                    path = os.path.join(work, "records.cbl")
                    fresh_copy(master, path)
                    got, failed = runner.single_keys(known[e], path, n, args.runs)
                    keys[(e, n)] = got
                    note(e, {"lines": n, "keys": True}, {k: statistics.median(v) for k, v in got.items()}
                         | ({"failed": failed} if failed else {}))
                os.remove(master)
    finally:
        tmux.close()
        if raw:
            raw.close()
        if not args.workdir:
            shutil.rmtree(scratch, ignore_errors=True)
    loads.append(load_average())
    report(names, types, sizes, samples, args.runs, tuple(loads), sys.stdout)
    report_keys(names, [key_lines, 100], keys, load_average(), sys.stdout)
    if args.bench_dir:
        run_benches(args.bench_dir, args.runs, sys.stdout)


if __name__ == "__main__":
    main()
