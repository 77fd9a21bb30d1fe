#!/usr/bin/env python3
"""Runs the benchmarks of `make bench` and prints one table: each figure, its reference measured
in the same run, the ratio and the goal.

Usage: report.py <release build folder> [--runs N] [--screens "1280x1024:1 ..."] [--parts startup,...]
                 [--program PATH]

The machine's load average is printed before and after: start-up figures measured on the wall
clock move with it; the main thread's processor time and the count of libraries do not.
"""

import argparse
import json
import mmap
import os
import resource
import statistics
import subprocess
import sys
import time

FRAME_MS = 1000.0 / 60.0
START_RATIO = 1.15
MEMORY_RATIO = 1.20
HELP_MS = 130.0
PARTS = ["startup", "accessibility", "frame", "summary", "figures"]
HERE = os.path.dirname(os.path.abspath(__file__))
HIGHLIGHTS = ["USB/CPU type", "mode", "wireless"]
BANKS = ["USBStackTypeDips", "ModeDips", "WirelessDips"]


def run_figures(build):
    """The in-process benchmarks, as Google Benchmark's JSON, by name."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([os.path.join(build, "bench", "Figures_bench"), "--benchmark_format=json",
                          "--benchmark_min_time=0.2", "--benchmark_repetitions=5",
                          "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"],
                         env=env, check=True, capture_output=True, text=True).stdout
    figures = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        # Processor time of the benchmark's thread: other programs on a busy machine do not count.
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[entry["time_unit"]]
        figures[entry["run_name"]] = dict(entry, ms=entry["cpu_time"] * scale)
    return figures


def run_startup(build, program, runs, screens, accessibility=False, frame=False):
    """Start-up from outside under Xvfb and openbox: one row of medians per screen."""
    env = dict(os.environ, STARTUP_SCREENS=screens, STARTUP_ACCESSIBILITY="1" if accessibility else "0",
               STARTUP_FRAME="1" if frame else "0")
    out = subprocess.run([os.path.join(HERE, "startup", "startup.sh"), program,
                          os.path.join(build, "bench", "BareWindow"),
                          os.path.join(build, "bench", "StartWatch"), str(runs)],
                         env=env, check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        cells = line.split("\t")
        screen = cells[0] + ("" if cells[1] == "1" else " at scale " + cells[1])
        if frame:
            rows.append(dict(screen=screen, bare_frame=float(cells[2]), main_frame=float(cells[3]),
                             bare_span=float(cells[4]), main_span=float(cells[5])))
            continue
        names = ["bare_ms", "main_ms", "help_ms", "bare_kib", "main_kib", "bare_cpu", "main_cpu", "bare_libs",
                 "main_libs", "bare_second_ms"]
        rows.append(dict(screen=screen, **{name: float(value) for name, value in zip(names, cells[2:])}))
    return rows


def run_command_line(program, runs):
    """--summary against --version: wall and processor time of each, libraries loaded, and whether
    --summary touched a display or a platform plugin (it runs with no display at all)."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    figures = {}
    for option in ["--version", "--summary"]:
        walls, cpus = [], []
        for _ in range(runs):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.monotonic()
            result = subprocess.run([program, option], env=env, capture_output=True)
            walls.append((time.monotonic() - start) * 1000)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpus.append((after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000)
        loaded = subprocess.run([program, option], env=dict(env, LD_DEBUG="files"), capture_output=True, text=True)
        files = {line.split("file=")[1].split()[0] for line in loaded.stderr.splitlines()
                 if "file=" in line and "needed by" in line or "file=" in line and "dynamically loaded by" in line}
        figures[option] = dict(wall=statistics.median(walls), cpu=statistics.median(cpus), libs=len(files),
                               code=result.returncode,
                               platform=any("/platforms/" in f for f in files))
    return figures


def first_touch_ms(mib=32):
    """How long this machine takes to write once to each page of fresh memory: a first frame
    writes every pixel of a window's new buffer (32 MiB at 3840x2160), and so does the X server
    when it first reads it. The median of five tries."""
    size = mib << 20
    times = []
    for _ in range(5):
        with mmap.mmap(-1, size) as fresh:
            start = time.perf_counter()
            for offset in range(0, size, mmap.PAGESIZE):
                fresh[offset] = 1
            times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def verdict(ok, reference_ok=True):
    """The verdict on a goal; where the bare Qt reference misses the same goal, it says so."""
    if ok:
        return "met"
    return "NOT MET" if reference_ok else "NOT MET, bare Qt neither"


def startup_rows(startup, label=""):
    rows = []
    for s in startup:
        main_ratio = s["main_ms"] / s["bare_ms"]
        rows.append([f"main window shown{label}, {s['screen']}", f"{s['main_ms']:.0f} ms",
                     f"bare Qt {s['bare_ms']:.0f} ms", f"{main_ratio:.2f}", f"ratio <= {START_RATIO:.2f}",
                     verdict(main_ratio <= START_RATIO)])
        cpu_ratio = s["main_cpu"] / s["bare_cpu"]
        rows.append([f"  main thread CPU until shown{label}, {s['screen']}", f"{s['main_cpu']:.0f} ms",
                     f"bare Qt {s['bare_cpu']:.0f} ms", f"{cpu_ratio:.2f}", "(load-independent view)", ""])
        rows.append([f"  libraries mapped when shown{label}, {s['screen']}", f"{s['main_libs']:.0f}",
                     f"bare Qt {s['bare_libs']:.0f}", f"{s['main_libs'] / s['bare_libs']:.2f}", "(load-independent view)",
                     ""])
        # The reference is a bare Qt window's second window, shown 100 ms after its main window.
        rows.append([f"help window after main{label}, {s['screen']}", f"{s['help_ms']:.0f} ms",
                     f"bare Qt second {s['bare_second_ms']:.0f} ms", f"{s['help_ms'] / HELP_MS:.2f}",
                     f"<= {HELP_MS:.0f} ms", verdict(s["help_ms"] <= HELP_MS, s["bare_second_ms"] <= HELP_MS)])
        memory_ratio = s["main_kib"] / s["bare_kib"]
        rows.append([f"peak memory{label}, {s['screen']}", f"{s['main_kib'] / 1024:.1f} MiB",
                     f"bare Qt {s['bare_kib'] / 1024:.1f} MiB", f"{memory_ratio:.2f}", f"ratio <= {MEMORY_RATIO:.2f}",
                     verdict(memory_ratio <= MEMORY_RATIO)])
    return rows


def frame_rows(frames, touch_ms):
    rows = [["first write to 32 MiB of fresh memory (this machine)", f"{touch_ms:.1f} ms", "", "",
             "(bounds the frames below)", ""]]
    for f in frames:
        rows.append([f"first complete frame after the map, {f['screen']}", f"{f['main_frame']:.1f} ms",
                     f"bare Qt {f['bare_frame']:.1f} ms", f"{f['main_frame'] / FRAME_MS:.2f}", "<= 16.7 ms",
                     verdict(0 <= f["main_frame"] <= FRAME_MS, 0 <= f["bare_frame"] <= FRAME_MS)])
        # How long the window showed something other than its final picture: 0 when the first
        # frame drawn was already the final one (nothing moved or was drawn again).
        rows.append([f"  first drawing to the last, {f['screen']}", f"{f['main_span']:.1f} ms",
                     f"bare Qt {f['bare_span']:.1f} ms", f"{f['main_span'] / FRAME_MS:.2f}", "<= 16.7 ms",
                     verdict(0 <= f["main_span"] <= FRAME_MS)])
    return rows


def command_line_rows(cli):
    summary, version = cli["--summary"], cli["--version"]
    ratio = summary["wall"] / version["wall"]
    touched = summary["platform"] or summary["code"] != 0
    return [
        ["Settings --summary", f"{summary['wall']:.0f} ms", f"--version {version['wall']:.0f} ms", f"{ratio:.2f}",
         "ratio <= 2.00, no display", verdict(ratio <= 2.0 and not touched)],
        ["  processor time", f"{summary['cpu']:.0f} ms", f"--version {version['cpu']:.0f} ms",
         f"{summary['cpu'] / max(version['cpu'], 0.001):.2f}", "(load-independent view)", ""],
        ["  libraries loaded", f"{summary['libs']}" + (", a platform plugin" if summary["platform"] else ""),
         f"--version {version['libs']}", f"{summary['libs'] / max(version['libs'], 1):.2f}",
         "(load-independent view)", ""],
    ]


def figure_rows(figures):
    rows = []
    picture = figures["PhotoLoadPicture"]["ms"]
    libjpeg = figures["PhotoLoadLibjpeg"]["ms"]
    embedded = figures["PhotoLoadEmbedded"]["ms"]
    rows.append(["photo load, picture object", f"{picture:.2f} ms", f"bare libjpeg {libjpeg:.2f} ms",
                 f"{picture / libjpeg:.2f}", "ratio <= 1.10", "met" if picture / libjpeg <= 1.1 else "NOT MET"])
    # The program's own photograph is decoded when it is built: loading it only looks its pixels up.
    rows.append(["photo load, embedded (both densities)", f"{embedded:.3f} ms", f"bare libjpeg {libjpeg:.2f} ms",
                 f"{embedded / libjpeg:.3f}", "ratio <= 0.05", "met" if embedded / libjpeg <= 0.05 else "NOT MET"])
    for size in ["1280/1024", "3840/2160"]:
        ms = figures[f"MainWindowPaint/{size}"]["ms"]
        rows.append([f"whole paint of the main window, {size.replace('/', 'x')}", f"{ms:.2f} ms", "frame 16.7 ms",
                     f"{ms / FRAME_MS:.3f}", "<= 16.7 ms", verdict(ms <= FRAME_MS)])
    in_frame = [("HighlightLooks", "looks of highlight", HIGHLIGHTS, True),
                  ("BankPaint", "paint of bank", BANKS, True),
                  ("PopupFirstBuild", "popup first build,", HIGHLIGHTS, False),
                  ("PopupShowAgain", "popup shown again,", HIGHLIGHTS, False)]
    for name, text, parts, created_once in in_frame:
        for index, part in enumerate(parts):
            entry = figures[f"{name}/{index}" + ("/iterations:5" if name == "PopupFirstBuild" else "")]
            ms = entry["ms"]
            goal = "<= 16.7 ms"
            ok = ms <= FRAME_MS
            extra = ""
            if created_once:
                goal += ", 0 allocations"
                ok = ok and entry["allocations"] == 0
                extra = f", {entry['allocations']:.0f} allocations"
            if "rebuilt" in entry:
                goal += ", never rebuilt"
                ok = ok and entry["rebuilt"] == 0
                extra = f", {entry['allocations']:.0f} allocations, rebuilt {entry['rebuilt']:.0f}x"
            rows.append([f"{text} {part}", f"{ms:.3f} ms{extra}", "frame 16.7 ms", f"{ms / FRAME_MS:.3f}", goal,
                         "met" if ok else "NOT MET"])
    return rows


def print_table(rows):
    header = ["figure", "measured", "reference", "ratio", "goal", ""]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--screens", default="1280x1024:1 2560x1600:1 3840x2160:1 2560x1600:2")
    parser.add_argument("--parts", default=",".join(PARTS), help="which of " + ", ".join(PARTS))
    parser.add_argument("--program", help="the program to measure (default: Settings of the build)")
    args = parser.parse_args()
    parts = args.parts.split(",")
    program = os.path.abspath(args.program or os.path.join(args.build, "Settings"))
    print("load average before: %.1f %.1f %.1f" % os.getloadavg(), flush=True)
    rows = []
    if "startup" in parts:
        rows += startup_rows(run_startup(args.build, program, args.runs, args.screens))
    if "accessibility" in parts:
        rows += startup_rows(run_startup(args.build, program, args.runs, args.screens, accessibility=True),
                             " (accessibility on)")
    if "frame" in parts:
        rows += frame_rows(run_startup(args.build, program, max(3, args.runs // 2), args.screens, frame=True),
                           first_touch_ms())
    if "summary" in parts:
        rows += command_line_rows(run_command_line(program, 2 * args.runs + 1))
    if "figures" in parts:
        rows += figure_rows(run_figures(args.build))
    print_table(rows)
    print("load average after: %.1f %.1f %.1f" % os.getloadavg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
