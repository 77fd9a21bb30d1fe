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


def switch_descriptions(app):
    return sorted(node.description for node in find_all(app, lambda n: n.description.startswith("switch 1 ")))


def pixels(source, crop=None):
    """The RGB pixels of an image file (optionally a WxH+X+Y crop of it) as rows of (r, g, b)."""
    args = ["convert", source] + (["-crop", crop, "+repage"] if crop else []) + ["-depth", "8", "ppm:-"]
    data = subprocess.run(args, capture_output=True, check=True).stdout
    fields, position = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, separated by white space
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    width, height = int(fields[1]), int(fields[2])
    body = data[position + 1:]
    return [[tuple(body[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)] for y in range(height)]


def check_board_drawn_as_the_photo_with_a_resting_ring(app):
    """Compares a screenshot of the board with what the program must draw there: the photograph
    itself where no circle lies, and the resting yellow ring blended into it on the wireless circle."""
    board = find_all(app, named("image", "Board photograph")) or find_all(app, lambda n: n.name == "Board photograph")
    check(bool(board), "the board photograph can be found on the screen")
    if not board:
        return
    extents = board[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = os.path.join(OUTPUT, "board-check.png")
    subprocess.run(["import", "-window", "root", shot], check=False)
    shown = pixels(shot, "600x300+%d+%d" % (extents.x, extents.y))
    photo = pixels(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "board.jpg"))

    def close(a, b):
        return all(abs(p - q) <= 3 for p, q in zip(a, b))

    # Below and right of the wireless circle, clear of every circle and of the open popup.
    region = [(x, y) for y in range(220, 300, 2) for x in range(40, 290, 2)]
    same = sum(close(shown[y][x], photo[y][x]) for x, y in region)
    check(same >= 0.99 * len(region), "the screen shows the photograph where no circle lies (%d of %d)" % (same, len(region)))
    # The wireless circle (33 x 33 at 0, 179): at (30, 16) the ring has its full weight, so the
    # resting look mixes the photograph and yellow half and half.
    x, y = 0 + 30, 179 + 16
    expected = tuple(int(round(c * 0.5 + k * 0.5)) for c, k in zip(photo[y][x], (255, 255, 0)))
    check(close(shown[y][x], expected),
          "the wireless circle shows its resting ring: %s where %s is drawn" % (shown[y][x], expected))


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
    check_board_drawn_as_the_photo_with_a_resting_ring(app)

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
    xdotool("windowactivate", "--sync", main_window.split()[0])
    xdotool("key", "--clearmodifiers", "alt+F4")
expect_normal_end(program, "the close command ends the program normally")

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
