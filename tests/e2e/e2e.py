"""End-to-end checks of the Settings program as a user meets it.

Runs inside a session bus on a virtual X server (see run.sh): starts the accessibility bus, a
window manager and the program, moves the real pointer with xdotool and reads back what the
program shows through its accessibility tree and screenshots.
"""
import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    return result.stdout.strip()


def visible_window(title):
    return xdotool("search", "--onlyvisible", "--name", "^" + title + "$")


def wait_for(predicate, seconds=10.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(OUTPUT, name)], check=False)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name in ("Settings", os.path.basename(PROGRAM)):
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


def named(role, name):
    return lambda node: node.getRoleName() == role and node.name == name


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2, extents


def move_pointer(x, y):
    xdotool("mousemove", "--sync", str(x), str(y))
    time.sleep(0.3)


def expect_normal_end(process, what):
    try:
        check(process.wait(timeout=10) == 0, what)
    except subprocess.TimeoutExpired:
        check(False, what + " (it is still running)")
        process.kill()


def check_second_start_raises_first(window):
    """A second start on the same display brings the running main window forward and ends."""
    xdotool("windowminimize", "--sync", window)
    check(wait_for(lambda: not visible_window("Setup"), 5), "the main window can be minimised")
    second = subprocess.Popen([PROGRAM])
    expect_normal_end(second, "a second start hands over to the running program and ends")
    check(wait_for(lambda: visible_window("Setup") == window, 5), "a second start shows the running main window again")
    check(wait_for(lambda: xdotool("getactivewindow") == window, 5), "a second start makes it the active window")
    check(len(visible_window("Setup").split()) == 1, "a second start opens no second main window")


def switch_descriptions(app):
    return sorted(node.description for node in find_all(app, lambda n: n.description.startswith("switch 1 ")))


subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(0.5)
program = subprocess.Popen([PROGRAM])

main_window = wait_for(lambda: visible_window("Setup"))
check(bool(main_window), "the main window \"Setup\" opens")
help_window = wait_for(lambda: visible_window("Instructions for Settings utility"))
check(bool(help_window), "the help window appears by itself shortly after start")
time.sleep(0.5)
screenshot("start.png")

app = wait_for(application, 15)
check(app is not None, "the program is in the accessibility tree")
check(bool(find_all(app, lambda n: n.name == "ZT-CARRIER-X Series Settings Program")),
      "the heading reads \"ZT-CARRIER-X Series Settings Program\"")
check(bool(find_all(app, lambda n: n.name == "Board photograph")), "the board photograph is an image for screen readers")

xdotool("windowactivate", "--sync", help_window.split()[0])
xdotool("key", "--clearmodifiers", "Escape")
usb_popup = wait_for(lambda: visible_window("USB  CPU Type"))
check(bool(usb_popup), "Esc in the help window opens the first circle's popup")
check(not visible_window("Instructions for Settings utility"), "Esc hides the help window")
screenshot("usb-popup.png")

check("switch 1 OFF, switch 2 OFF" in switch_descriptions(app), "the USB and CPU type bank reads OFF, OFF at start")
type2 = find_all(app, named("radio button", "Type 2"))
check(bool(type2), "the popup offers \"Type 2\"")
if type2:
    x, y, _ = centre(type2[0])
    move_pointer(x, y)
    xdotool("click", "1")
    time.sleep(0.5)
    check("switch 1 OFF, switch 2 ON" in switch_descriptions(app), "choosing Type 2 sets switch 2 of the bank ON")
    screenshot("type2.png")

mode_circle = find_all(app, named("push button", "mPCIe / mSATA"))
check(bool(mode_circle), "the mPCIe / mSATA circle is a push button for screen readers")
if mode_circle:
    x, y, extents = centre(mode_circle[0])
    move_pointer(x, y)
    check(bool(wait_for(lambda: visible_window("mPCIe / mSATA"), 5)), "moving onto a circle opens its popup")
    screenshot("hover.png")
    move_pointer(x, extents.y + extents.height + 60)
    check(wait_for(lambda: not visible_window("mPCIe / mSATA"), 5), "leaving the circle sideways closes its popup")

xdotool("windowactivate", "--sync", main_window.split()[0])
xdotool("key", "--clearmodifiers", "alt+f")
time.sleep(0.5)
xdotool("key", "--clearmodifiers", "e")
expect_normal_end(program, "\"&Exit\" ends the program normally")

# The window's own close command ends the program the same way, with no question asked.
program = subprocess.Popen([PROGRAM])
main_window = wait_for(lambda: visible_window("Setup"))
check(bool(main_window), "the program starts again")
if main_window:
    time.sleep(0.5)
    check_second_start_raises_first(main_window.split()[0])
    xdotool("windowactivate", "--sync", main_window.split()[0])
    xdotool("key", "--clearmodifiers", "alt+F4")
expect_normal_end(program, "the close command ends the program normally")

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
