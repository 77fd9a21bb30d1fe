"""End-to-end checks of the Settings program natively on Wayland.

Runs inside a session bus with the weston compositor inside a virtual X server (see
run_wayland.sh): the program runs on weston's socket; xdotool moves the real pointer and presses
real keys on the X server that weston reads its input from. Wayland tells no window positions (the
accessibility tree reports every window at 0,0), so where things are is read from screenshots; the
tree still tells which options are checked.

Usage: wayland.py <program> <output folder>.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_session import (application_of, check, expect_normal_end, failures, find_all, key, start_accessibility_bus,
                           wait_for, xdotool)

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]

# The rings' centres from the board's top-left corner (the form definition's geometry).
MODE_RING, USB_RING = (12, 90), (268, 142)
# Where the popups' client areas lie from the board's top-left corner under X (measured with
# openbox at 1280x1024): the panel's designed offset from the board, moved by the window frames.
USB_POPUP, MODE_POPUP = (297, -212), (17, -220)
POPUP_BACKGROUND = (0xEF, 0xEF, 0xEF)
TOLERANCE = 3
# The X screen; weston's 1280 x 1024 window lies at its top-left corner.
SCREEN = (1300, 1040)


def move_pointer(x, y):
    # Two steps: weston hears of a pointer that jumps only through the motion events it is sent.
    xdotool("mousemove", str(x + 2), str(y + 2))
    time.sleep(0.05)
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.4)


def enter_compositor():
    """Weston follows the X pointer once it has entered its window: bring it in from outside."""
    xdotool("mousemove", str(SCREEN[0] - 5), str(SCREEN[1] - 5))
    time.sleep(0.2)
    move_pointer(900, 900)


def walk_pointer(start, end, steps):
    """Small steps, as a hand moves the mouse."""
    for i in range(1, steps + 1):
        xdotool("mousemove", str(start[0] + (end[0] - start[0]) * i // steps),
                str(start[1] + (end[1] - start[1]) * i // steps))
        time.sleep(0.03)
    time.sleep(0.3)


class Shot:
    """The screen as weston shows it, read from the X server it draws into."""

    def __init__(self, name=None):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout
        self.width, self.height = SCREEN
        self.data = raw
        if name:
            subprocess.run(["import", "-window", "root", os.path.join(OUTPUT, name)], check=False)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height) or len(self.data) < self.width * self.height * 3:
            return (0, 0, 0)
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def board(self):
        """The top-left corner of the 600 x 300 board photograph: the first row with 540 darker pixels
        than the windows' backgrounds."""
        def dark(p):
            return sum(p) < 600
        for y in range(40, self.height - 300):
            row = [dark(self.pixel(x, y)) for x in range(0, 1280, 2)]
            if sum(row) < 270:
                continue
            for x in range(0, 1280 - 600):
                if dark(self.pixel(x, y)) and sum(dark(self.pixel(x + d, y)) for d in range(0, 600, 10)) >= 55:
                    return x, y
        return None

    def popup_corner(self, expected):
        """The top-left corner of a popup's background near the expected point, or None."""
        ex, ey = expected
        for y in range(ey - TOLERANCE - 2, ey + TOLERANCE + 3):
            for x in range(ex - TOLERANCE - 2, ex + TOLERANCE + 3):
                if (self.pixel(x, y) == POPUP_BACKGROUND and self.pixel(x - 1, y) != POPUP_BACKGROUND
                        and self.pixel(x, y - 1) != POPUP_BACKGROUND
                        and all(self.pixel(x + d, y) == POPUP_BACKGROUND for d in range(1, 60))
                        and all(self.pixel(x, y + d) == POPUP_BACKGROUND for d in range(1, 8))):
                    return x, y
        return None


def application():
    return application_of(PROGRAM)


def top_windows(app, title):
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    return [w for w in windows if w is not None and w.name == title]


def checked_options(app):
    """The names of the checked options of every shown popup, in tree order."""
    def option(n):
        state = n.getState()
        return (n.getRoleName() in ("radio button", "check box") and state.contains(pyatspi.STATE_CHECKED)
                and state.contains(pyatspi.STATE_SHOWING))
    return [n.name for n in find_all(app, option)]


def menu_open(app):
    """The entries of an open menu of the main window: a closed menu's entries are not showing. Only
    the main window is walked: walking into the file dialog's list makes Qt warn."""
    def entry(n):
        return (n.getRoleName() in ("menu item", "check box") and n.getState().contains(pyatspi.STATE_SHOWING)
                and n.parent is not None and n.parent.getRoleName() == "popup menu")
    return [n for main in top_windows(app, "Setup") for n in find_all(main, entry)]


def press(app, *keys):
    """Presses keys; after a menu's Alt key it waits for the menu before its letter. On Wayland a
    menu opens as a popup that grabs the keyboard with the serial of the last key: a letter that
    reaches the compositor after the program has opened the menu but before the compositor has
    taken the popup's grab makes the compositor dismiss the popup, and the letter is lost. The
    compositor is given time for the grab once the program shows the menu."""
    if keys and keys[0].startswith("alt+"):
        key(keys[0])
        wait_for(lambda: menu_open(app), 5)
        time.sleep(0.7)
        keys = keys[1:]
    key(*keys)


def window_frames(app, title):
    return [n for n in find_all(app, lambda n: n.getRoleName() == "frame" and n.name == title)
            if n.getState().contains(pyatspi.STATE_VISIBLE)]


def start_program(environment=None, stderr=None):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env["QT_QPA_PLATFORM"] = "wayland"
    env.update(environment or {})
    process = subprocess.Popen([PROGRAM], env=env, stderr=stderr)
    enter_compositor()
    app = wait_for(application, 20)
    help_shown = wait_for(lambda: app is not None and window_frames(app, "Instructions for Settings utility"), 10)
    time.sleep(1.0)
    return process, app, bool(help_shown)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def offset(point, origin):
    return point[0] - origin[0], point[1] - origin[1]


def near(found, expected):
    return found is not None and abs(found[0] - expected[0]) <= TOLERANCE and abs(found[1] - expected[1]) <= TOLERANCE


# ---- Scenarios ---------------------------------------------------------------------------------

def pointer_and_popups():
    """Hovering, walking into a popup, leaving it, pinning it and clicking the main window."""
    log = tempfile.TemporaryFile()
    process, app, help_shown = start_program(stderr=log)
    check(app is not None and help_shown, "the program starts on Wayland with its help window")
    if app is None:
        stop(process)
        return
    # The compositor gives the keyboard back once the closing help window has faded out.
    key("Escape")
    time.sleep(1.5)
    key("Escape")
    time.sleep(1.0)
    board = Shot("wayland-board.png").board()
    check(board is not None, "Start and Esc leave the board photograph uncovered")
    if board is None:
        stop(process)
        return
    usb_expected = (board[0] + USB_POPUP[0], board[1] + USB_POPUP[1])
    press(app, "alt+s", "p")
    # The popup comes on screen when the compositor has drawn it: a busy machine takes longer.
    wait_for(lambda: Shot().popup_corner(usb_expected), 5)
    usb_corner = Shot("wayland-usb-popup.png").popup_corner(usb_expected)
    check(near(usb_corner, usb_expected), "the menu opens the USB popup beside the board where X shows it (%s from the "
          "board, X: %s)" % (usb_corner and offset(usb_corner, board), USB_POPUP))
    key("Escape")
    check(wait_for(lambda: Shot().popup_corner(usb_expected) is None, 5), "Esc closes the USB popup")

    ring = (board[0] + MODE_RING[0], board[1] + MODE_RING[1])
    mode_expected = (board[0] + MODE_POPUP[0], board[1] + MODE_POPUP[1])
    move_pointer(900, 900)
    move_pointer(*ring)
    wait_for(lambda: Shot().popup_corner(mode_expected), 5)
    corner = Shot("wayland-hover.png").popup_corner(mode_expected)
    check(near(corner, mode_expected), "hovering the mPCIe / mSATA ring shows its popup beside the board where X shows it "
          "(%s from the board, X: %s)" % (corner and offset(corner, board), MODE_POPUP))

    inside = (mode_expected[0] + 60, mode_expected[1] + 150)
    walk_pointer(ring, inside, 25)
    time.sleep(1.0)
    check(Shot().popup_corner(mode_expected) is not None,
          "walking in small steps from the ring into the popup keeps it open past the grace time")
    walk_pointer(inside, (900, 900), 10)
    wait_for(lambda: Shot().popup_corner(mode_expected) is None, 5)
    check(Shot("wayland-left.png").popup_corner(mode_expected) is None, "leaving the popup it was walked into closes it")

    move_pointer(*ring)
    move_pointer(ring[0] - 1, ring[1] + 60)
    check(wait_for(lambda: Shot().popup_corner(mode_expected) is None, 5),
          "leaving the ring away from its popup closes the popup")

    move_pointer(*ring)
    xdotool("click", "1")
    time.sleep(0.3)
    move_pointer(board[0] + 450, board[1] + 250)
    xdotool("click", "1")
    time.sleep(1.0)
    check(Shot("wayland-pinned.png").popup_corner(mode_expected) is not None,
          "after a click on the ring and then on the main window the pinned popup is still visible")

    for what, keys, title in [("the About box", ("alt+h", "a"), "About Setup"),
                              ("the Open Settings dialog", ("alt+f", "o"), "Open Settings")]:
        press(app, *keys)
        # Only the program's windows are looked at: walking into the file dialog's list makes Qt warn.
        shown = wait_for(lambda: [n for n in top_windows(app, title) if n.getState().contains(pyatspi.STATE_ACTIVE)], 8)
        check(bool(shown), "%s opens from the keyboard and has the keyboard" % what)
        Shot("wayland-%s.png" % title.split()[0].lower())
        key("Escape")
        check(wait_for(lambda: not [n for n in top_windows(app, title) if n.getState().contains(pyatspi.STATE_VISIBLE)], 5),
              "Esc closes %s" % what)
        check(wait_for(lambda: Shot().popup_corner(mode_expected), 5) is not None,
              "the pinned popup is still there after %s" % what)
        # The compositor gives the keyboard back once the closing window has faded out.
        time.sleep(1.0)

    press(app, "alt+f", "e")
    expect_normal_end(process, "\"&Exit\" with a pinned popup ends the program with exit code 0")
    log.seek(0)
    said = log.read().decode(errors="replace").strip()
    check(said == "", "a normal session on Wayland prints no warning (printed: %r)" % said[:300])


def press_button(app, name):
    buttons = [n for n in find_all(app, lambda n: n.getRoleName() == "push button" and n.name == name)
               if n.getState().contains(pyatspi.STATE_SHOWING)]
    if buttons:
        buttons[0].queryAction().doAction(0)
    return bool(buttons)


def previous_and_next(app):
    """Previous and Next replace the popup by its neighbour, which takes the keyboard."""
    check(press_button(app, "Previous"), "the Wireless Disable popup has a Previous button")
    shown = wait_for(lambda: window_frames(app, "mPCIe / mSATA") and not window_frames(app, "Wireless Disable"), 5)
    check(bool(shown), "Previous replaces the Wireless Disable popup by the mPCIe / mSATA popup")
    time.sleep(0.5)
    key("Up")
    now = wait_for(lambda: checked_options(app) == ["mPCIe", "mSATA"] and checked_options(app), 3) or checked_options(app)
    check(now == ["mPCIe", "mSATA"], "the keyboard is in the popup Previous opened: Up sets slot 1 to mPCIe (checked: %s)" % now)
    check(press_button(app, "Next"), "the mPCIe / mSATA popup has a Next button")
    shown = wait_for(lambda: window_frames(app, "Wireless Disable") and not window_frames(app, "mPCIe / mSATA"), 5)
    check(bool(shown), "Next brings the Wireless Disable popup back in its place")


def keyboard_alone():
    """Every option set with the keyboard alone, then Exit with popups open."""
    process, app, _ = start_program()
    if app is None:
        check(False, "the program starts for the keyboard checks")
        stop(process)
        return
    move_pointer(1270, 1010)
    steps = [
        ("Start opens the USB popup with the keyboard on its first option", ("Escape",), ["USB #0", "Type 1"]),
        ("Down chooses \"USB #1\"", ("Down",), ["USB #1", "Type 1"]),
        ("Tab and Down choose \"Type 2\"", ("Tab", "Down"), ["USB #1", "Type 2"]),
        ("Esc closes the popup", ("Escape",), []),
        ("the menu opens the mPCIe / mSATA popup with the keyboard in it", ("alt+s", "m"), ["mPCIe", "mPCIe"]),
        ("Down chooses mSATA for slot 1", ("Down",), ["mSATA", "mPCIe"]),
        ("Tab and Down choose mSATA for slot 2", ("Tab", "Down"), ["mSATA", "mSATA"]),
        ("Esc closes it", ("Escape",), []),
    ]
    for what, keys, expected in steps:
        press(app, *keys)
        if keys == ("Escape",) and not expected:
            # The compositor gives the keyboard to the main window once a closing window has gone.
            time.sleep(1.0)
        elif what.startswith("Start"):
            time.sleep(1.5)
        now = wait_for(lambda: checked_options(app) == expected and checked_options(app), 3) or checked_options(app)
        check(now == expected, "%s (checked: %s)" % (what, now))

    press(app, "alt+s", "w")
    boxes = wait_for(lambda: [n for n in find_all(app, lambda n: n.getRoleName() == "check box")
                              if n.getState().contains(pyatspi.STATE_SHOWING)], 5)
    check(len(boxes) == 4, "the menu opens the Wireless Disable popup with four check boxes (found %d)" % len(boxes))
    before = [b.getState().contains(pyatspi.STATE_CHECKED) for b in boxes]
    for index in range(len(boxes)):
        key("space")
        if index < len(boxes) - 1:
            key("Tab")
    after = [b.getState().contains(pyatspi.STATE_CHECKED) for b in boxes]
    check(len(boxes) == 4 and all(a != b for a, b in zip(before, after)),
          "Space and Tab toggle every wireless option (%s to %s)" % (before, after))

    previous_and_next(app)

    press(app, "alt+s", "p")
    time.sleep(0.5)
    press(app, "alt+f", "e")
    expect_normal_end(process, "with popups open, \"&Exit\" from the keyboard ends the program with exit code 0")


def platform_choice():
    """X first where there is X; a user's choice of Wayland wins."""
    x_display = os.environ["DISPLAY"]
    for what, platform, want_x in [("with DISPLAY and WAYLAND_DISPLAY both set", None, True),
                                   ("with QT_QPA_PLATFORM=wayland", "wayland", False)]:
        environment = {"DISPLAY": x_display}
        env = dict(os.environ)
        env.update(environment)
        env.pop("QT_QPA_PLATFORM", None)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        process = subprocess.Popen([PROGRAM], env=env)
        app = wait_for(application, 20)
        started = app is not None and bool(wait_for(lambda: window_frames(app, "Setup"), 10))
        x_windows = xdotool("search", "--name", "^Setup$")
        check(started and bool(x_windows) == want_x,
              "%s the program's windows are %sX windows" % (what, "" if want_x else "not "))
        stop(process)
        wait_for(lambda: application() is None, 5)


def missing_plugin():
    """Without Qt's Wayland plugin the guard names it and the way to get it."""
    folder = tempfile.mkdtemp()
    try:
        platforms = os.path.join(folder, "plugins", "platforms")
        os.makedirs(platforms)
        # A copy of the program whose Qt finds only the X plugin, as where qt6-wayland is not installed.
        for plugin in ("libqxcb.so",):
            source = os.path.join("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms", plugin)
            if os.path.exists(source):
                os.symlink(source, os.path.join(platforms, plugin))
        with open(os.path.join(folder, "qt.conf"), "w") as conf:
            conf.write("[Paths]\nPlugins=%s\n" % os.path.join(folder, "plugins"))
        program = os.path.join(folder, "Settings")
        shutil.copy(PROGRAM, program)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=30)
        said = result.stderr.strip()
        check(result.returncode == 1, "without the Wayland plugin the program ends with exit code 1 (got %d)" % result.returncode)
        check("qt6-wayland" in said and "QT_QPA_PLATFORM=xcb" in said and os.environ["WAYLAND_DISPLAY"] in said
              and "plugin" in said and "einstall" not in said,
              "without the Wayland plugin the program names it and how to get it (said: %r)" % said)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    start_accessibility_bus()
    for scenario in (pointer_and_popups, keyboard_alone, platform_choice, missing_plugin):
        print("-- " + (scenario.__doc__ or scenario.__name__).strip().splitlines()[0], flush=True)
        scenario()
    print("%d failure(s)" % len(failures))
    sys.exit(1 if failures else 0)


main()
