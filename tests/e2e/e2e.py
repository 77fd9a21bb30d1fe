"""End-to-end checks of the Settings program as a user meets it.

Runs inside a session bus on a virtual X server (see run.sh): starts the accessibility bus, a
window manager and the program, moves the real pointer and presses real keys with xdotool and
reads back what the program shows through its accessibility tree and screenshots.

Usage: e2e.py <program> <output folder> <WIDTHxHEIGHT> <suite>. Each scenario is one function
that starts the program itself and leaves nothing running; a suite lists the scenarios that
suit its screen size (see SUITES at the end).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_session import (activate, application_of, check, expect_normal_end, failures, find_all, key, start_desktop,
                           visible_window, wait_for, xdotool)

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
SCREEN = tuple(int(n) for n in (sys.argv[3] if len(sys.argv) > 3 else "1280x1024").split("x"))
SUITE = sys.argv[4] if len(sys.argv) > 4 else "desktop"

USB_TITLE, MODE_TITLE, WIRELESS_TITLE = "USB  CPU Type", "mPCIe / mSATA", "Wireless Disable"
HELP_TITLE = "Instructions for Settings utility"


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(OUTPUT, name)], check=False)


def application():
    return application_of(PROGRAM)


def named(role, name):
    return lambda node: node.getRoleName() == role and node.name == name


def has_state(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def focused(app):
    """The object that has the keyboard: the deepest focused one (a text's viewport aside)."""
    nodes = find_all(app, lambda n: has_state(n, pyatspi.STATE_FOCUSED) and n.getRoleName() != "filler")
    return nodes[-1] if nodes else None


def describe(node):
    return "nothing" if node is None else "%s \"%s\"" % (node.getRoleName(), node.name)


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2, extents


def move_pointer(x, y):
    xdotool("mousemove", "--sync", str(x), str(y))
    time.sleep(0.3)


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


def click_showing(app, role, name):
    nodes = [n for n in find_all(app, named(role, name)) if n.getState().contains(pyatspi.STATE_SHOWING)]
    if nodes:
        x, y, _ = centre(nodes[0])
        move_pointer(x, y)
        xdotool("click", "1")
        time.sleep(0.5)
    return bool(nodes)


def check_rule_sentence(app):
    """With Type 2 chosen: slot 1 on mSATA, then Type 1 returns it, and the popup says why."""
    sentence = "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots."
    circle = find_all(app, named("push button", "mPCIe / mSATA"))
    if circle:
        x, y, _ = centre(circle[0])
        move_pointer(x, y)
        xdotool("click", "1")
    check(bool(wait_for(lambda: visible_window("mPCIe / mSATA"), 5)), "clicking a circle keeps its popup open")
    check(click_showing(app, "radio button", "mSATA"), "the mPCIe / mSATA popup offers \"mSATA\"")
    check(click_showing(app, "radio button", "Type 1"), "the USB and CPU type popup offers \"Type 1\"")
    said = wait_for(lambda: find_all(app, lambda n: n.getRoleName() == "status bar" and n.name == sentence), 5)
    check(bool(said), "the rule's sentence is in the mPCIe / mSATA popup's status bar")
    screenshot("rule-sentence.png")


def check_command_line_with_display():
    """--help, --version, misuse and --summary answer on the terminal even where a display exists."""
    for arguments, code in [(["--help"], 0), (["--version"], 0), (["--bogus"], 2), (["--summary"], 0),
                            (["--summary", "--set", "slot1=bad"], 2)]:
        result = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, timeout=60)
        check(result.returncode == code, "with a display, Settings %s ends with %d" % (" ".join(arguments), code))
    check(not visible_window("Setup"), "--summary opens no window")


def start_program(environment=None):
    """Starts the program; returns it with its main window once the help window is up."""
    env = dict(os.environ)
    env.update(environment or {})
    process = subprocess.Popen([PROGRAM], env=env)
    main_window = wait_for(lambda: visible_window("Setup"))
    help_window = wait_for(lambda: visible_window(HELP_TITLE)) if main_window else ""
    time.sleep(0.5)
    return process, main_window, help_window


def start_checked(what, environment=None):
    """Starts the program for a scenario; None (and a failure) when it does not come up."""
    program, main_window, help_window = start_program(environment)
    app = wait_for(application, 15) if main_window else None
    if not main_window or app is None:
        check(False, "the program starts " + what)
        program.kill()
        program.wait()
        return None
    return program, main_window, help_window, app


def exit_program(program, main_window, what):
    activate(main_window)
    key("alt+f", "e")
    expect_normal_end(program, what)


def open_first_popup(help_window):
    """Esc in the help window does what its "Start" button does: the first circle's popup opens."""
    activate(help_window)
    key("Escape")
    return wait_for(lambda: visible_window(USB_TITLE))


def pin_from_settings_menu(main_window, letter, title):
    activate(main_window)
    key("alt+s", letter)
    return wait_for(lambda: visible_window(title), 5)


# ---- Scenarios ---------------------------------------------------------------------------------

def walkthrough():
    """The first steps of a user with the mouse, then "&Exit"."""
    program, main_window, help_window = start_program()
    check(bool(main_window), "the main window \"Setup\" opens")
    check(bool(help_window), "the help window appears by itself shortly after start")
    screenshot("start.png")

    app = wait_for(application, 15)
    check(app is not None, "the program is in the accessibility tree")
    check(bool(find_all(app, lambda n: n.name == "ZT-CARRIER-X Series Settings Program")),
          "the heading reads \"ZT-CARRIER-X Series Settings Program\"")
    check(bool(find_all(app, lambda n: n.name == "Board photograph")), "the board photograph is an image for screen readers")

    usb_popup = open_first_popup(help_window)
    check(bool(usb_popup), "Esc in the help window opens the first circle's popup")
    check(not visible_window(HELP_TITLE), "Esc hides the help window")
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

    mode_circle = find_all(app, named("push button", MODE_TITLE))
    check(bool(mode_circle), "the mPCIe / mSATA circle is a push button for screen readers")
    if mode_circle:
        x, y, extents = centre(mode_circle[0])
        move_pointer(x, y)
        check(bool(wait_for(lambda: visible_window(MODE_TITLE), 5)), "moving onto a circle opens its popup")
        screenshot("hover.png")
        move_pointer(x, extents.y + extents.height + 60)
        check(wait_for(lambda: not visible_window(MODE_TITLE), 5), "leaving the circle sideways closes its popup")
        check_board_drawn_as_the_photo_with_a_resting_ring(app)

    check_rule_sentence(app)

    activate(main_window)
    key("alt+f", "e")
    expect_normal_end(program, "\"&Exit\" ends the program normally")


def close_command():
    """The window's own close command ends the program the same way, with no question asked."""
    program, main_window, _ = start_program()
    check(bool(main_window), "the program starts again")
    if main_window:
        check_second_start_raises_first(main_window.split()[0])
        activate(main_window)
        key("alt+F4")
    expect_normal_end(program, "the close command ends the program normally")


def open_popups(main_window, help_window, count):
    """Start opens the first popup; the "&Settings" menu pins the others."""
    shown = [open_first_popup(help_window)]
    if count >= 2:
        shown.append(pin_from_settings_menu(main_window, "m", MODE_TITLE))
    if count >= 3:
        shown.append(pin_from_settings_menu(main_window, "w", WIRELESS_TITLE))
    return all(shown)


def closing_with_popups_open():
    """Closing the main window ends the program whatever popups, help or support windows are open."""
    ways = [("\"&Exit\"", ("alt+f", "e")), ("the window manager's close command", ("alt+F4",))]
    for count in (2, 3):
        for way, keys in ways:
            started = start_checked("to be closed with %d popups open" % count)
            if not started:
                continue
            program, main_window, help_window, _ = started
            check(open_popups(main_window, help_window, count), "%d popups are open and pinned" % count)
            if count == 3:
                activate(main_window)
                key("alt+h", "t")
            activate(main_window)
            key(*keys)
            expect_normal_end(program, "with %d popups open, %s ends the program with exit code 0" % (count, way))


def keyboard_alone():
    """A person without a mouse reaches every circle and every option."""
    started = start_checked("for the keyboard checks")
    if not started:
        return
    program, main_window, help_window, app = started
    move_pointer(SCREEN[0] - 2, SCREEN[1] - 2)
    usb_popup = open_first_popup(help_window)
    check(bool(usb_popup), "Start opens the first popup")
    now = wait_for(lambda: focused(app), 5)
    check(now is not None and now.getRoleName() == "radio button",
          "the popup that Start opens has the keyboard on an option (it is on %s)" % describe(now))

    order = [describe(now)]
    for _ in range(6):
        key("Tab")
        order.append(describe(focused(app)))
    expected = ["radio button \"USB #0\"", "radio button \"Type 1\"", "image \"USB & CPU Type\"", "text \"Description\"",
                "push button \"Previous\"", "push button \"Next\"", "push button \"Done\""]
    check(order == expected, "Tab goes through the options, the switch bank, the memo and the buttons: %s" % ", ".join(order))

    key("Escape")
    check(wait_for(lambda: not visible_window(USB_TITLE), 5), "Esc closes the popup as \"Done\" does")

    activate(main_window)
    key("Tab")
    now = focused(app)
    check(now is not None and now.getRoleName() == "push button" and now.name == "USB & CPU Type",
          "the first Tab in the main window reaches the first circle (it is on %s)" % describe(now))
    screenshot("circle-focus.png")
    key("Tab")
    now = focused(app)
    check(now is not None and now.name == MODE_TITLE, "the next Tab reaches the second circle")
    key("space")
    check(bool(wait_for(lambda: visible_window(MODE_TITLE), 5)), "Space on a focused circle opens its popup")
    move_pointer(SCREEN[0] - 2, SCREEN[1] - 2)
    time.sleep(0.5)
    check(bool(visible_window(MODE_TITLE)), "the popup that Space opened is pinned")
    now = wait_for(lambda: focused(app), 5)
    check(now is not None and now.getRoleName() == "radio button",
          "a popup opened with Space has the keyboard on an option (it is on %s)" % describe(now))

    # A rule opens the USB popup: slot 1 on mSATA needs a Type 2 stack.
    key("Down")
    check(bool(wait_for(lambda: visible_window(USB_TITLE), 5)), "choosing mSATA with the keyboard opens the USB popup")
    now = wait_for(lambda: focused(app), 5)
    check(now is not None and not (now.getRoleName() == "push button" and now.name == "Done"),
          "after a rule opens a popup the keyboard is not on \"Done\" (it is on %s)" % describe(now))
    key("space")
    check(bool(visible_window(USB_TITLE)), "Space after the rule does not close the popup")

    # Alt and a letter reach the main window's menu from inside a popup.
    for title in (USB_TITLE, MODE_TITLE):
        window = visible_window(title)
        if window:
            activate(window)
            key("Escape")
    check(wait_for(lambda: not visible_window(USB_TITLE) and not visible_window(MODE_TITLE), 5),
          "Esc closes each popup")
    wireless = pin_from_settings_menu(main_window, "w", WIRELESS_TITLE)
    check(bool(wireless), "the \"&Settings\" menu opens a popup from the keyboard")
    now = wait_for(lambda: focused(app), 5)
    check(now is not None and now.getRoleName() == "check box",
          "a popup opened from the menu has the keyboard on an option (it is on %s)" % describe(now))
    key("alt+s", "p")
    check(bool(wait_for(lambda: visible_window(USB_TITLE), 5)),
          "Alt+S in a popup opens the \"&Settings\" menu, and its entry opens the USB popup")
    exit_program(program, main_window, "the keyboard user's session ends normally")


def screen_reader():
    """What a screen reader finds and hears."""
    started = start_checked("for the screen-reader checks")
    if not started:
        return
    program, main_window, help_window, app = started
    circle = find_all(app, named("push button", "USB & CPU Type"))
    check(len(circle) == 1, "the first circle is named as its menu entry reads, \"USB & CPU Type\"")
    if circle:
        check("USB & CPU Type" in circle[0].description and "closed" in circle[0].description,
              "the circle's description says what it opens and that it is closed (\"%s\")" % circle[0].description)
        check(has_state(circle[0], pyatspi.STATE_FOCUSABLE), "the circle is focusable")
    open_first_popup(help_window)
    if circle:
        check("pinned" in circle[0].description, "the circle's description says that its popup is pinned")

    frames = find_all(app, lambda n: n.getRoleName() == "frame" and n.name == "Setup")
    check(len(frames) == 1, "the main window appears once in the tree (found %d)" % len(frames))
    popup_frames = find_all(app, lambda n: n.getRoleName() == "frame" and n.name == "USB & CPU Type")
    check(len(popup_frames) == 1, "the popup appears once in the tree, named \"USB & CPU Type\" (found %d)" % len(popup_frames))
    check(bool(find_all(app, lambda n: n.getRoleName() == "text" and n.name == "Description")),
          "the popup's memo is named \"Description\"")
    check(bool(find_all(app, lambda n: n.getRoleName() == "status bar")), "the popup's status bar is a status bar")

    bank = find_all(app, lambda n: n.name == "USB & CPU Type" and n.description.startswith("switch 1 "))
    check(len(bank) == 1, "the USB and CPU type bank is named after its popup")
    heard = []

    def listener(event):
        # An announcement is a notification that shows.
        try:
            if event.detail1 and event.source.getRoleName() == "notification":
                heard.append(event.source.name)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing")
    type2 = find_all(app, named("radio button", "Type 2"))
    if type2:
        x, y, _ = centre(type2[0])
        move_pointer(x, y)
        xdotool("click", "1")
        wait_for(lambda: heard, 5)
        check(any("switch 1 OFF, switch 2 ON" in text for text in heard),
              "changing the bank is announced (heard: %s)" % heard)
        if bank:
            check(bank[0].description == "switch 1 OFF, switch 2 ON", "the bank's description follows the change")
    pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:showing")

    activate(visible_window(USB_TITLE) or main_window)
    key("Escape")
    wait_for(lambda: not visible_window(USB_TITLE), 5)
    main_frame = frames[0] if frames else None
    leftovers = find_all(main_frame, lambda n: n.getRoleName() in ("radio button", "check box")
                         or (n.getRoleName() == "push button" and n.name in ("Previous", "Next", "Done")))
    check(not leftovers, "no controls of a closed popup are left under the main window (found %s)"
          % ", ".join(describe(n) for n in leftovers))
    exit_program(program, main_window, "the screen-reader session ends normally")


def display_cannot_be_opened():
    """A display that cannot be opened gives a plain message naming it and exit code 1."""
    number = reserve_display_number()
    cases = [("a display number without a server", {"DISPLAY": ":%d" % number}),
             ("a display name that means nothing", {"DISPLAY": "garbage"}),
             ("only a Wayland display without a server", {"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-e2e-none"})]
    try:
        for what, changes in cases:
            program_cannot_open(what, changes)
    finally:
        os.remove(display_lock(number))


def program_cannot_open(what, changes):
    """Runs the program with the environment changed and checks that it refuses the display plainly."""
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
    named_display = changes.get("DISPLAY") or changes.get("WAYLAND_DISPLAY")
    check(result.returncode == 1, "with %s the program ends with exit code 1 (got %d)" % (what, result.returncode))
    check("cannot open the display" in result.stderr and named_display in result.stderr
          and "einstall" not in result.stderr,
          "with %s the program says plainly which display it cannot open (said: %r)" % (what, result.stderr.strip()))


def display_lock(number):
    return "/tmp/.X%d-lock" % number


def reserve_display_number():
    """A display number that no X server has, from E2E_EMPTY_DISPLAYS (first and last, default 191
    250), kept free by a lock file naming this process: X servers, and the launchers of the other
    suites, leave a number whose lock file names a running process alone. The caller removes it."""
    first, last = (int(n) for n in os.environ.get("E2E_EMPTY_DISPLAYS", "191 250").split())
    for number in range(first, last + 1):
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        try:
            lock = os.open(display_lock(number), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(lock, b"%10d\n" % os.getpid())
        os.close(lock)
        return number
    raise RuntimeError("no free X display number from %d to %d" % (first, last))


def frame_extents(window):
    text = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    if "=" not in text:
        return 0, 0, 0, 0
    left, right, top, bottom = (int(n) for n in text.split("=")[1].split(","))
    return left, right, top, bottom


def client_geometry(window):
    values = {}
    for line in subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout.splitlines():
        if ":" in line:
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
    return (int(values.get("Absolute upper-left X", 0)), int(values.get("Absolute upper-left Y", 0)),
            int(values.get("Width", 0)), int(values.get("Height", 0)))


def popups_stay_on_the_screen():
    """On a small screen every popup, frame and title bar included, lies on the screen."""
    started = start_checked("on the small screen")
    if not started:
        return
    program, main_window, help_window, _ = started
    check(open_popups(main_window, help_window, 3), "all three popups open on the small screen")
    time.sleep(1.0)
    screenshot("small-screen-popups.png")
    for title in (USB_TITLE, MODE_TITLE, WIRELESS_TITLE):
        window = visible_window(title).split()[0] if visible_window(title) else ""
        if not window:
            check(False, "the popup \"%s\" is shown" % title)
            continue
        x, y, width, height = client_geometry(window)
        left, right, top, bottom = frame_extents(window)
        outer = (x - left, y - top, x + width + right, y + height + bottom)
        check(top > 0, "the window manager framed \"%s\" (title bar of %d pixels)" % (title, top))
        check(outer[0] >= 0 and outer[1] >= 0 and outer[2] <= SCREEN[0] and outer[3] <= SCREEN[1],
              "the popup \"%s\" with its frame lies on the %dx%d screen (%d,%d to %d,%d)"
              % ((title,) + SCREEN + outer))
    exit_program(program, main_window, "the program ends normally on the small screen")


def menu_entries_at_double_scale():
    """At double scale the board is wider than the window, yet every circle has its menu entry."""
    started = start_checked("at double scale", {"QT_SCALE_FACTOR": "2"})
    if not started:
        return
    program, main_window, help_window, app = started
    activate(help_window)
    key("Escape")
    time.sleep(0.5)
    entries = wait_for(lambda: [n.name for n in find_all(app, lambda n: n.getRoleName() in ("menu item", "check menu item")
                                                         and n.name in ("USB & CPU Type", "mPCIe / mSATA",
                                                                        "Wireless Disable"))], 5)
    check(sorted(set(entries)) == ["USB & CPU Type", "Wireless Disable", "mPCIe / mSATA"],
          "the \"&Settings\" menu lists all three entries at double scale (found %s)" % sorted(set(entries)))
    check(bool(pin_from_settings_menu(main_window, "w", WIRELESS_TITLE)),
          "the \"&Wireless Disable\" popup opens from the menu at double scale")
    screenshot("double-scale.png")
    exit_program(program, main_window, "the program ends normally at double scale")


def rings_reachable_at_double_scale():
    """At double scale on a small screen the board is drawn to fit: every circle lies in the window and opens its popup under the pointer."""
    started = start_checked("at double scale to reach the circles", {"QT_SCALE_FACTOR": "2"})
    if not started:
        return
    program, main_window, help_window, app = started
    activate(help_window)
    key("alt+F4")
    wait_for(lambda: not visible_window(HELP_TITLE), 5)
    window_x, window_y, window_width, window_height = client_geometry(main_window.split()[0])
    away = (window_x + window_width - 3, window_y + window_height - 3)
    for name, title in (("USB & CPU Type", USB_TITLE), ("mPCIe / mSATA", MODE_TITLE),
                        ("Wireless Disable", WIRELESS_TITLE)):
        rings = wait_for(lambda: find_all(app, lambda n: n.name == name and n.getRoleName() not in
                                          ("menu item", "check menu item", "menu", "frame", "dialog", "window")), 5)
        if not rings:
            check(False, "the circle \"%s\" is in the accessibility tree" % name)
            continue
        # The accessibility tree gives logical pixels; the X server counts device pixels, twice as many.
        _, _, extents = centre(rings[0])
        left, top = extents.x * 2, extents.y * 2
        right, bottom = left + extents.width * 2, top + extents.height * 2
        x, y = (left + right) // 2, (top + bottom) // 2
        inside = (left >= window_x and top >= window_y and right <= window_x + window_width
                  and bottom <= window_y + window_height)
        check(inside, "the circle \"%s\" (%d,%d to %d,%d) lies inside the window (%d,%d %dx%d)"
              % (name, left, top, right, bottom, window_x, window_y, window_width, window_height))
        move_pointer(*away)
        wait_for(lambda: not visible_window(title), 3)
        move_pointer(x, y)
        check(bool(wait_for(lambda: visible_window(title), 5)),
              "the pointer on the circle \"%s\" at %d,%d opens its popup" % (name, x, y))
        screenshot("double-scale-ring-%s.png" % "".join(c for c in name if c.isalnum()))
        move_pointer(*away)
        wait_for(lambda: not visible_window(title), 3)
    exit_program(program, main_window, "the program ends normally after reaching the circles at double scale")


def stacking():
    """The program's client windows from bottom to top, as the window manager stacks them."""
    text = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    return [int(w, 16) for w in text.split("#", 1)[1].replace(" ", "").split(",")] if "#" in text else []


def new_top_window(before, seconds=8.0):
    """A window that was not stacked before and now is, or None."""
    return wait_for(lambda: next((w for w in stacking() if w not in before), None), seconds)


def dialogs_above_popups():
    """While a dialog of the program is open it lies above all of its windows, pinned popups included."""
    started = start_checked("for the dialogs")
    if not started:
        return
    program, main_window, help_window, _ = started
    check(open_popups(main_window, help_window, 2), "two popups are open and pinned")
    popups = [int(visible_window(title).split()[0]) for title in (USB_TITLE, MODE_TITLE) if visible_window(title)]
    bad_file = os.path.join(OUTPUT, "bad-settings.ini")
    with open(bad_file, "w") as out:
        out.write("this is not a settings file\n")
    dialogs = [("the About box", ("alt+h", "a"), None), ("the Open Settings dialog", ("alt+f", "o"), None),
               ("the Save Settings As dialog", ("alt+f", "s"), None), ("the Export Summary dialog", ("alt+f", "x"), None),
               ("the Print dialog", ("alt+f", "p"), None),
               ("the message about a bad settings file", ("alt+f", "o"), bad_file)]
    for what, keys, typed in dialogs:
        activate(main_window)
        before = stacking()
        key(*keys)
        dialog = new_top_window(before)
        if typed and dialog:
            file_dialog = dialog
            xdotool("type", "--delay", "20", typed)
            key("Return")
            dialog = wait_for(lambda: next((w for w in stacking() if w not in before and w != file_dialog), None), 8)
        order = stacking()
        above = dialog is not None and all(order.index(dialog) > order.index(p) for p in popups if p in order)
        check(above and order[-1] == dialog,
              "%s lies above both pinned popups and every other window of the program" % what)
        if dialog:
            screenshot("dialog-%s.png" % what.split()[1].lower())
            key("Escape")
            check(wait_for(lambda: dialog not in stacking(), 5), "Esc closes %s" % what)
    exit_program(program, main_window, "the program ends normally after its dialogs")


def instance_sockets():
    folder = os.environ.get("XDG_RUNTIME_DIR", "")
    return [name for name in os.listdir(folder) if name.startswith("com.telmo.CarrierSetup-")] if folder else []


def second_start_with_a_file():
    """A second start with a settings file opens it in the running copy, with its checks and messages."""
    started = start_checked("for a second start with a file")
    if not started:
        return
    program, main_window, help_window, app = started
    folder = os.environ["XDG_RUNTIME_DIR"]
    good, bad = os.path.join(folder, "type2.ini"), os.path.join(folder, "bad.ini")
    with open(good, "w") as f:
        f.write("[board]\nmodel = ZT-CARRIER-X\n\n[options]\nstack-type = 2\nslot1 = msata\n")
    with open(bad, "w") as f:
        f.write("[board]\nmodel = ZT-CARRIER-X\n\n[options]\nstack-type = 7\n")
    xdotool("windowminimize", "--sync", main_window)
    second = subprocess.Popen([os.path.abspath(PROGRAM), os.path.basename(good)], cwd=folder)
    expect_normal_end(second, "a second start with a file hands it over and ends")
    check(wait_for(lambda: visible_window(r"type2\.ini .* Setup") == main_window, 5),
          "the running main window comes forward, its title naming the file it took")
    usb_popup = open_first_popup(help_window)
    check(bool(usb_popup), "the first popup opens after the hand-over")
    type2 = wait_for(lambda: find_all(app, named("radio button", "Type 2")), 5)
    check(bool(type2) and has_state(type2[0], pyatspi.STATE_CHECKED),
          "the running copy took the file's options (Type 2 is chosen)")
    second = subprocess.Popen([PROGRAM, bad])
    expect_normal_end(second, "a second start with a bad file ends as well")
    report = wait_for(lambda: find_all(app, lambda n: bad in n.name), 10)
    check(bool(report), "the running copy reports the bad file by name, as Open Settings does")
    screenshot("second-start-bad-file.png")
    key("Return")
    check(bool(find_all(app, named("radio button", "Type 2"))) and
          has_state(find_all(app, named("radio button", "Type 2"))[0], pyatspi.STATE_CHECKED),
          "the bad file changed nothing")
    exit_program(program, main_window, "the program ends normally after the hand-overs")


def ending_signals():
    """SIGTERM, SIGINT and SIGHUP end the program as closing does: 0, and no socket left behind."""
    for name in ["TERM", "INT", "HUP"]:
        program, main_window, _ = start_program()
        check(bool(main_window), "the program starts for SIG" + name)
        check(len(instance_sockets()) == 1, "the running copy has its single-instance socket")
        program.send_signal(getattr(signal, "SIG" + name))
        expect_normal_end(program, "SIG%s ends the program with 0" % name)
        check(instance_sockets() == [], "SIG%s leaves no socket behind (found %s)" % (name, instance_sockets()))


def checked_radio_focus(app, group):
    """Whether the keyboard is on a checked radio button of the named group, and which it is."""
    now = focused(app)
    if now is None or now.getRoleName() != "radio button":
        return False, describe(now)
    ancestor, names = now.parent, []
    for _ in range(3):
        if ancestor is None:
            break
        names.append(ancestor.name)
        ancestor = ancestor.parent
    checked = has_state(now, pyatspi.STATE_CHECKED)
    return group in names and checked, "%s%s in %s" % ("checked " if checked else "", describe(now), " / ".join(names))


def wait_checked_focus(app, group):
    wait_for(lambda: checked_radio_focus(app, group)[0], 5)
    return checked_radio_focus(app, group)


def keyboard_follows_the_check():
    """By keys alone: the keyboard enters a radio group on its checked item and follows the check."""
    started = start_checked("for the radio-group keyboard checks")
    if not started:
        return
    program, main_window, help_window, app = started
    move_pointer(SCREEN[0] - 2, SCREEN[1] - 2)
    check(bool(open_first_popup(help_window)), "Esc in the help window opens the first popup")
    ok, where = wait_checked_focus(app, "USB Lane")
    check(ok, "the first popup has the keyboard on the checked USB lane (it is on %s)" % where)
    key("Tab")
    ok, where = checked_radio_focus(app, "PCIe/104 Stack")
    check(ok, "Tab enters the stack group on its checked item (it is on %s)" % where)

    mode = pin_from_settings_menu(main_window, "m", MODE_TITLE)
    check(bool(mode), "the mPCIe / mSATA popup opens from the menu")
    key("Tab")
    ok, where = checked_radio_focus(app, "Slot #2")
    check(ok, "Tab enters \"Slot #2\" on its checked item (it is on %s)" % where)
    # mSATA for slot 2: the rule selects a Type 2 stack in the USB popup.
    key("Down")
    check(bool(wait_for(lambda: visible_window(USB_TITLE), 5)), "choosing mSATA by key keeps the USB popup open")
    usb = visible_window(USB_TITLE)
    if usb:
        activate(usb)
    ok, where = wait_checked_focus(app, "PCIe/104 Stack")
    check(ok, "in the USB popup the keyboard is on the stack type that the rule checked (it is on %s)" % where)
    # Type 1 by key: the rule returns slot 2 to mPCIe in the other popup.
    key("Up")
    mode = visible_window(MODE_TITLE)
    check(bool(mode), "the mPCIe / mSATA popup is still open")
    if mode:
        activate(mode)
    ok, where = wait_checked_focus(app, "Slot #2")
    check(ok, "back in the mPCIe / mSATA popup the keyboard is on the item the rule checked (it is on %s)" % where)
    now = focused(app)
    check(now is not None and now.name == "mPCIe", "that item is \"mPCIe\" (it is %s)" % describe(now))
    key("shift+Tab", "Tab")
    ok, where = checked_radio_focus(app, "Slot #2")
    check(ok and focused(app).name == "mPCIe", "Tab enters \"Slot #2\" on \"mPCIe\" again (it is on %s)" % where)
    exit_program(program, main_window, "the radio-group keyboard session ends normally")


def menu_showing(app, name):
    return [n for n in find_all(app, lambda n: n.getRoleName() == "menu item" and n.name == name)
            if has_state(n, pyatspi.STATE_SHOWING)]


def shortcuts_from_a_popup():
    """In a pinned popup, after a file dialog has come and gone, the main menu's keys still work."""
    started = start_checked("for the shortcut checks")
    if not started:
        return
    program, main_window, help_window, app = started
    move_pointer(SCREEN[0] - 2, SCREEN[1] - 2)
    usb = open_first_popup(help_window)
    check(bool(usb), "Start opens the first popup")
    for keys, title in (("ctrl+s", "Save Settings As"), ("ctrl+o", "Open Settings"), ("ctrl+s", "Save Settings As")):
        if visible_window(USB_TITLE):
            activate(visible_window(USB_TITLE))
        key(keys)
        shown = wait_for(lambda: visible_window(title), 10)
        check(bool(shown), "%s in the popup opens \"%s\"" % (keys, title))
        if shown:
            key("Escape")
            check(wait_for(lambda: not visible_window(title), 5), "Esc closes \"%s\"" % title)
    if visible_window(USB_TITLE):
        activate(visible_window(USB_TITLE))
    key("alt+f")
    check(bool(wait_for(lambda: menu_showing(app, "Open Settings..."), 5)),
          "Alt+F in the popup opens the \"&File\" menu")
    key("Escape")
    activate(visible_window(USB_TITLE) or main_window)
    key("alt+f", "e")
    expect_normal_end(program, "Alt+F, E in a popup ends the program normally")


def stacking_order():
    ids = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    return [int(n, 16) for n in ids.split("#")[-1].replace(",", " ").split()] if "#" in ids else []


def bad_file_at_start():
    """A bad settings file named at start: main window first, the error above it, then the help."""
    folder = tempfile.mkdtemp()
    bad = os.path.join(folder, "bad.ini")
    with open(bad, "w") as file:
        file.write("[options]\nslot1 = maybe\n")
    process = subprocess.Popen([PROGRAM, bad])
    windows = wait_for(lambda: len(visible_window("Setup").split()) >= 2 and visible_window("Setup"), 15)
    check(bool(windows), "the main window and the error box are both shown")
    if windows:
        main_window = max(windows.split(), key=lambda w: client_geometry(w)[2] * client_geometry(w)[3])
        box = [w for w in windows.split() if w != main_window][0]
        order = stacking_order()
        check(int(box) in order and int(main_window) in order and order.index(int(box)) > order.index(int(main_window)),
              "the error box lies above the main window")
        time.sleep(1.5)
        check(not visible_window(HELP_TITLE), "the help window waits while the error box is open")
        screenshot("bad-file-at-start.png")
        activate(box)
        key("Return")
        check(bool(wait_for(lambda: visible_window(HELP_TITLE), 10)), "the help window comes once the error is answered")
        activate(main_window)
        key("alt+f", "e")
    expect_normal_end(process, "the program with a bad file at start ends normally")
    shutil.rmtree(folder, ignore_errors=True)


SUITES = {
    "desktop": [walkthrough, close_command, closing_with_popups_open, keyboard_alone, screen_reader,
                display_cannot_be_opened, check_command_line_with_display, second_start_with_a_file,
                ending_signals, keyboard_follows_the_check, shortcuts_from_a_popup, bad_file_at_start,
                dialogs_above_popups],
    "small-screen": [popups_stay_on_the_screen, menu_entries_at_double_scale, rings_reachable_at_double_scale],
}


def main():
    start_desktop()
    for scenario in SUITES[SUITE]:
        print("-- " + (scenario.__doc__ or scenario.__name__).strip().splitlines()[0], flush=True)
        scenario()
    print("%d failure(s)" % len(failures))
    sys.exit(1 if failures else 0)


main()
