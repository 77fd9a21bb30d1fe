"""Runs Orca with its debug file written line by line instead of in blocks of several kilobytes,
so that a test reads each spoken line as soon as Orca has said it.

Usage: orca_line_buffered.py <Orca's own arguments, among them --debug-file PATH>
"""
import builtins
import runpy
import sys

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
system_open = builtins.open


def open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode and "b" not in mode:
        buffering = 1
    return system_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
