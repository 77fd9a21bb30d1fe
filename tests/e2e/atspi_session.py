"""What the end-to-end suites share: the check log, xdotool, keys and windows, waiting while
accessibility events arrive, and finding the program and its objects in the accessibility tree."""
import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

# Every failed check, in order; a suite exits with 1 when any is here.
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def visible_window(title):
    return xdotool("search", "--onlyvisible", "--name", "^" + title + "$")


def key(*names):
    # One key after another, each given time to reach the program.
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.3)


def activate(window):
    xdotool("windowactivate", "--sync", window.split()[0])
    time.sleep(0.3)


def start_accessibility_bus():
    subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)


def start_desktop():
    """The accessibility bus and a window manager on the X display, as a user's desktop has them."""
    start_accessibility_bus()
    subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)


def expect_normal_end(process, what):
    try:
        check(process.wait(timeout=10) == 0, what)
    except subprocess.TimeoutExpired:
        check(False, what + " (it is still running)")
        process.kill()
        process.wait()


def pump_events(seconds):
    # Accessibility events arrive through the GLib main loop.
    deadline = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(predicate, seconds=10.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        pump_events(0.1)
    return predicate()


def application_of(program):
    """The program's node on the accessibility bus, or None while it has not registered."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name in ("Settings", os.path.basename(program)):
            return app
    return None


def find_all(node, predicate, found=None, depth=0):
    found = [] if found is None else found
    if node is None or depth > 40:
        return found
    try:
        if predicate(node):
            found.append(node)
        for index in range(node.childCount):
            find_all(node.getChildAtIndex(index), predicate, found, depth + 1)
    except Exception:
        pass
    return found
