"""End-to-end checks of a second board of the family, run with "Settings --board DIR" from its
folder (tests/board/second): its popup, its rule's sentence and its drawn banks.

Runs inside a session bus on a virtual X server (see run.sh, which starts it with this script).
Usage: second_board.py <program> <output folder>.
"""
import os
import subprocess
import sys
import time

import pyatspi

from atspi_session import (activate, application_of, check, failures, find_all, key, start_desktop, visible_window,
                           wait_for, xdotool)

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "board", "second")
HELP_TITLE = "Instructions for Settings utility"
SENTENCE = "Fan switched on: 24 V needs it."


def click_showing(app, role, name):
    nodes = [n for n in find_all(app, lambda n: n.getRoleName() == role and n.name == name)
             if n.getState().contains(pyatspi.STATE_SHOWING)]
    if nodes:
        extents = nodes[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))
        time.sleep(0.3)
        xdotool("click", "1")
        time.sleep(0.5)
    return bool(nodes)


def bank(app, title):
    """The drawn switch bank of a popup: named after it, described by its switches."""
    nodes = find_all(app, lambda n: n.name == title and n.description.startswith("switch 1 "))
    return nodes[0] if nodes else None


def bank_pixels(node, name):
    """The screen's pixels where the bank is drawn, as the PPM bytes of a screenshot's crop."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = os.path.join(OUTPUT, name)
    subprocess.run(["import", "-window", "root", shot], check=False)
    crop = "%dx%d+%d+%d" % (extents.width, extents.height, extents.x, extents.y)
    return subprocess.run(["convert", shot, "-crop", crop, "+repage", "-depth", "8", "ppm:-"],
                          capture_output=True).stdout


def main():
    start_desktop()

    print("-- The second board: its popup, its rule and its drawn banks", flush=True)
    program = subprocess.Popen([PROGRAM, "--board", FOLDER])
    main_window = wait_for(lambda: visible_window("Setup"), 20)
    check(bool(main_window), "Settings --board opens the second board's main window")
    help_window = wait_for(lambda: visible_window(HELP_TITLE), 10) if main_window else ""
    app = wait_for(lambda: application_of(PROGRAM), 15) if main_window else None
    check(app is not None, "the program is in the accessibility tree")
    if not help_window or app is None:
        program.kill()
        program.wait()
        return
    time.sleep(0.5)

    # Esc in the help window opens the first circle's popup: the supply's.
    activate(help_window)
    key("Escape")
    check(bool(wait_for(lambda: visible_window("Supply"), 5)), "the first circle's popup \"Supply\" opens")
    supply = bank(app, "Supply")
    check(supply is not None and supply.description == "switch 1 OFF, switch 2 OFF", "the supply's bank reads OFF, OFF at start")
    check(not visible_window("Cooling"), "the cooling popup is closed at start")

    check(click_showing(app, "radio button", "24 V"), "the supply popup offers \"24 V\"")
    check(bool(wait_for(lambda: visible_window("Cooling"), 5)), "the rule opens the cooling popup")
    said = wait_for(lambda: find_all(app, lambda n: n.getRoleName() == "status bar" and n.name == SENTENCE), 5)
    check(bool(said), "the cooling popup's status bar says %r" % SENTENCE)
    supply = bank(app, "Supply")
    check(supply is not None and supply.description == "switch 1 ON, switch 2 OFF", "24 V sets the supply's bank to ON, OFF")
    cooling = wait_for(lambda: bank(app, "Cooling"), 5)
    check(cooling is not None and cooling.description == "switch 1 ON", "the rule sets the fan's switch ON")
    subprocess.run(["import", "-window", "root", os.path.join(OUTPUT, "second-board-rule.png")], check=False)

    # The drawn fan bank follows its switch: unticking the fan changes the picture, ticking it again
    # gives the first picture back.
    if cooling is not None:
        on = bank_pixels(cooling, "fan-on.png")
        check(click_showing(app, "check box", "Fan"), "the cooling popup offers \"Fan\"")
        check(wait_for(lambda: bank(app, "Cooling").description == "switch 1 OFF", 5), "unticking the fan sets its switch OFF")
        time.sleep(0.5)
        off = bank_pixels(cooling, "fan-off.png")
        check(len(on) > 100 and on != off, "the fan's bank is drawn anew with its switch OFF")
        check(not find_all(app, lambda n: n.getRoleName() == "status bar" and n.name == SENTENCE),
              "the sentence goes once the fan is off again")
        click_showing(app, "check box", "Fan")
        wait_for(lambda: bank(app, "Cooling").description == "switch 1 ON", 5)
        time.sleep(0.5)
        check(bank_pixels(cooling, "fan-on-again.png") == on, "ticked again, the fan's bank is drawn as before")

    activate(main_window)
    key("alt+f", "e")
    try:
        check(program.wait(timeout=10) == 0, "\"&Exit\" ends the program normally")
    except subprocess.TimeoutExpired:
        check(False, "\"&Exit\" ends the program normally (it is still running)")
        program.kill()
        program.wait()


main()
print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
