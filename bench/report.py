#!/usr/bin/env python3
"""Runs the benchmarks of `make bench` and prints one table: each figure, its reference measured
in the same run, the ratio and the goal.

Usage: report.py <release build folder> [--runs N] [--screens "1280x1024:1 ..."]
"""

import argparse
import json
import os
import subprocess
import sys

FRAME_MS = 1000.0 / 60.0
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


def run_startup(build, runs, screens):
    """Start-up from outside under Xvfb and openbox: one row of medians per screen."""
    env = dict(os.environ, STARTUP_SCREENS=screens)
    out = subprocess.run([os.path.join(HERE, "startup", "startup.sh"), os.path.join(build, "Settings"),
                          os.path.join(build, "bench", "BareWindow"),
                          os.path.join(build, "bench", "WindowWatch"), str(runs)],
                         env=env, check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        size, scale, bare_ms, main_ms, help_ms, bare_kib, main_kib, bare_cpu, main_cpu = line.split("\t")
        rows.append(dict(screen=size + ("" if scale == "1" else " at scale " + scale), bare_ms=float(bare_ms),
                         main_ms=float(main_ms), help_ms=float(help_ms), bare_kib=float(bare_kib),
                         main_kib=float(main_kib), bare_cpu=float(bare_cpu), main_cpu=float(main_cpu)))
    return rows


def table(startup, figures):
    rows = []
    for s in startup:
        main_ratio = s["main_ms"] / s["bare_ms"]
        rows.append([f"main window shown, {s['screen']}", f"{s['main_ms']:.0f} ms",
                     f"bare Qt {s['bare_ms']:.0f} ms", f"{main_ratio:.2f}", "ratio <= 1.20",
                     "met" if main_ratio <= 1.2 else "NOT MET"])
        cpu_ratio = s["main_cpu"] / s["bare_cpu"]
        rows.append([f"  main thread CPU until shown, {s['screen']}", f"{s['main_cpu']:.0f} ms",
                     f"bare Qt {s['bare_cpu']:.0f} ms", f"{cpu_ratio:.2f}", "(load-independent view)",
                     ""])
        rows.append([f"help window after main, {s['screen']}", f"{s['help_ms']:.0f} ms", "130 ms",
                     f"{s['help_ms'] / 130.0:.2f}", "<= 130 ms", "met" if s["help_ms"] <= 130 else "NOT MET"])
        memory_ratio = s["main_kib"] / s["bare_kib"]
        rows.append([f"peak memory, {s['screen']}", f"{s['main_kib'] / 1024:.1f} MiB",
                     f"bare Qt {s['bare_kib'] / 1024:.1f} MiB", f"{memory_ratio:.2f}", "ratio <= 1.25",
                     "met" if memory_ratio <= 1.25 else "NOT MET"])
    picture = figures["PhotoLoadPicture"]["ms"]
    libjpeg = figures["PhotoLoadLibjpeg"]["ms"]
    rows.append(["photo load, picture object", f"{picture:.2f} ms", f"bare libjpeg {libjpeg:.2f} ms",
                 f"{picture / libjpeg:.2f}", "ratio <= 1.10", "met" if picture / libjpeg <= 1.1 else "NOT MET"])
    frame_rows = [("HighlightLooks", "looks of highlight", HIGHLIGHTS, True),
                  ("BankPaint", "paint of bank", BANKS, True),
                  ("PopupFirstBuild", "popup first build,", HIGHLIGHTS, False),
                  ("PopupShowAgain", "popup shown again,", HIGHLIGHTS, False)]
    for name, text, parts, created_once in frame_rows:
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
    args = parser.parse_args()
    figures = run_figures(args.build)
    startup = run_startup(args.build, args.runs, args.screens)
    rows = table(startup, figures)
    print_table(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
