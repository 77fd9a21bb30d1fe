"""What a blind user hears: the Settings program driven by keys alone with the Orca screen reader.

Runs inside a private session bus on a virtual X server (see orca-run.sh). Turns the desktop's
accessibility switch on, starts the accessibility bus, a window manager, speech with its dummy
output and Orca with a debug file, then the program. Each step presses keys as a person does
(Alt held for a moment before a menu letter) once Orca has gone quiet, and reads what Orca said
from the "SPEECH OUTPUT" lines of its debug file.

Usage: orca_e2e.py <program> <output folder>
"""
import os
import re
import subprocess
import sys
import time

from atspi_session import check, failures, xdotool

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
LOG = os.path.join(OUTPUT, "orca-debug.log")
ERRORS = os.path.join(OUTPUT, "program-stderr.txt")
HELP_TITLE = "Instructions for Settings utility"
started = []
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\{| |$)")


def visible_window(title):
    return xdotool("search", "--onlyvisible", "--name", "^" + title + "$")


def wait_for(predicate, seconds=20.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


class Speech:
    """Orca's spoken lines, read from its debug file as they come."""

    def __init__(self):
        self.position = 0

    def size(self):
        return os.path.getsize(LOG) if os.path.exists(LOG) else 0

    def settle(self, quiet=2.5, limit=60.0):
        """Waits until Orca has written nothing for a while: it has said all it will."""
        last, since, deadline = -1, time.time(), time.time() + limit
        while time.time() < deadline:
            size = self.size()
            if size != last:
                last, since = size, time.time()
            elif time.time() - since >= quiet:
                return
            time.sleep(0.1)

    def new_lines(self):
        with open(LOG, errors="replace") as log:
            log.seek(self.position)
            text = log.read()
            self.position = log.tell()
        return [match.group(1) for line in text.splitlines() for match in [SPOKEN.search(line)] if match]


speech = Speech()


def press(*keys, until=None):
    """Presses keys one by one once Orca is quiet; returns what Orca said meanwhile and after.
    With until, waits (within a minute) for a line holding that text before Orca's last words."""
    speech.settle()
    heard = speech.new_lines()
    for name in keys:
        speech.settle(quiet=0.6)
        if name.startswith("alt+") and len(name) == 5:
            xdotool("keydown", "alt")
            time.sleep(0.15)
            xdotool("key", name[4:])
            time.sleep(0.05)
            xdotool("keyup", "alt")
        else:
            xdotool("key", name)
    deadline = time.time() + 60
    while until and time.time() < deadline and not any(until in line for line in heard):
        time.sleep(0.2)
        heard += speech.new_lines()
    speech.settle()
    heard += speech.new_lines()
    print("     %s -> %s" % (" ".join(keys), heard), flush=True)
    return heard


def said(heard, *words):
    """The index of the first line holding all the words, or -1."""
    for index, line in enumerate(heard):
        if all(word in line for word in words):
            return index
    return -1


def count(heard, text):
    return sum(line.count(text) for line in heard)


def start_desktop():
    subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"], check=True)
    value = wait_for(lambda: subprocess.run(["gsettings", "get", "org.gnome.desktop.interface", "toolkit-accessibility"],
                                            capture_output=True, text=True).stdout.strip() == "true", 10)
    check(value, "the desktop's accessibility switch is on in the private dconf database")
    runtime = os.environ["XDG_RUNTIME_DIR"]
    quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], **quiet))
    time.sleep(1.0)
    started.append(subprocess.Popen(["openbox"], **quiet))
    started.append(subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                                     os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher"),
                                     "--log-dir", runtime], **quiet))
    orca_out = open(os.path.join(OUTPUT, "orca-output.txt"), "w")
    started.append(subprocess.Popen(["orca", "--debug-file", LOG, "--user-prefs",
                                     os.path.join(runtime, "orca")], stdout=orca_out, stderr=orca_out))
    ready = wait_for(lambda: os.path.exists(LOG) and "Screen reader on" in open(LOG, errors="replace").read(), 60)
    check(bool(ready), "Orca starts and says that the screen reader is on")
    speech.settle()
    speech.new_lines()


def start_program():
    errors = open(ERRORS, "w")
    process = subprocess.Popen([PROGRAM], stderr=errors)
    started.append(process)
    main_window = wait_for(lambda: visible_window("Setup"), 30)
    help_window = wait_for(lambda: visible_window(HELP_TITLE), 30) if main_window else ""
    check(bool(main_window and help_window), "the program starts with its main and help windows")
    speech.settle()
    return process, main_window, help_window


# ---- What is heard ------------------------------------------------------------------------------

def keyboard_path_through_the_popups(start):
    heard = start + press("Escape", until="USB #0")
    check(said(heard, HELP_TITLE) >= 0, "the help window is announced at start")
    check(said(heard, "Instructions", "read only text") >= 0, "the help text is read only text named \"Instructions\"")
    check(said(heard, "USB & CPU Type frame") >= 0, "Esc in the help window opens the window \"USB & CPU Type\"")
    check(count(heard, "USB  CPU Type") == 0, "the popup is never read with two blanks for \"&\"")
    check(said(heard, "USB #0") >= 0, "the keyboard is on the first option, \"USB #0\"")

    heard = press("Tab", until="Type 1")
    check(said(heard, "Type 1") >= 0, "Tab goes on to \"Type 1\"")
    heard = press("Down", until="switches:")
    choice, bank = said(heard, "Type 2"), said(heard, "USB & CPU Type switches: switch 1 OFF, switch 2 ON")
    check(choice >= 0, "Down says the new choice, \"Type 2\"")
    check(bank > choice >= 0, "the new switch positions are said after the choice (heard %s)" % heard)
    check(count(heard, "switches: switch") == 1, "the positions are said once")

    heard = press("Tab", until="carrier board")
    check(said(heard, "Description", "read only text") >= 0, "Tab reaches the memo, read only text named \"Description\"")
    check(said(heard, "is used by the carrier board.") >= 0,
          "the memo is read by paragraph, not by its screen lines (heard %s)" % heard)
    heard = press("Tab", "Tab", until="Next")
    check(said(heard, "Next") >= 0, "Tab reaches \"Next\"")
    heard = press("space", until="selected radio button")
    check(said(heard, "mPCIe / mSATA frame") >= 0, "\"Next\" opens \"mPCIe / mSATA\", which is announced")
    heard = press("Tab", "Tab", "Tab", "Tab", until="Next")
    check(said(heard, "Next") >= 0, "Tab goes through the popup to \"Next\" (heard %s)" % heard)
    heard = press("space", until="check box")
    check(said(heard, "Wireless Disable frame") >= 0, "\"Next\" opens \"Wireless Disable\", which is announced")
    check(said(heard, "check box") >= 0, "the keyboard is on a check box")
    heard = press("space", until="switches:")
    check(said(heard, "Wireless Disable switches: switch 1 ON") >= 0,
          "ticking a box off says the bank's new positions (heard %s)" % heard)


def forced_changes():
    # With Type 2 chosen before, slot 1 on mSATA is allowed; the mPCIe / mSATA popup is closed again.
    heard = press("alt+s", "m", until="selected radio button")
    check(said(heard, "mPCIe / mSATA frame") >= 0, "Alt+S, M in a popup opens \"mPCIe / mSATA\"")
    press("Down", until="switches:")
    press("Escape", until="frame")
    press("alt+s", "p", until="USB #0")
    press("Tab", until="Type 2")

    # Type 1 returns slot 1 to mPCIe and opens that popup.
    heard = press("Up", until="selected radio button")
    heard += [] if said(heard, "mPCIe / mSATA frame") >= 0 else press(until="mPCIe / mSATA frame")
    reason = "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots."
    choice, because, window = said(heard, "Type 1"), said(heard, reason), said(heard, "mPCIe / mSATA frame")
    check(choice >= 0, "Type 1 is said as the user's own choice (heard %s)" % heard)
    check(because > choice, "then the reason for the forced change is said")
    check(count(heard, reason) == 1, "the reason is said once")
    check(window > because, "then the window that opened is named")
    check(window >= 0 and said(heard[window:], "mPCIe") >= 0 and said(heard[window:], "selected radio button") >= 0,
          "with its focused option, the checked \"mPCIe\"")

    # Choosing the checked entry of an open popup closes it, and that is said.
    heard = press("alt+s", "p", until="not checked")
    check(said(heard, "USB & CPU Type not checked") >= 0,
          "closing a popup from the menu says that its entry is no longer checked (heard %s)" % heard)
    check(wait_for(lambda: not visible_window("USB  CPU Type"), 5), "that popup is closed")

    # mSATA on a Type 1 stack selects Type 2 and opens the USB & CPU Type popup.
    heard = press("Down", until="selected radio button")
    heard += [] if said(heard, "USB & CPU Type frame") >= 0 else press(until="USB & CPU Type frame")
    reason = "Type 2 stack selected: slot 1 is set to mSATA."
    choice, because, window = said(heard, "mSATA"), said(heard, reason), said(heard, "USB & CPU Type frame")
    check(choice >= 0 and because > choice, "mSATA on a Type 1 stack: the choice, then the reason (heard %s)" % heard)
    check(count(heard, reason) == 1, "that reason is said once")
    check(window > because and said(heard[window:], "Type 2") >= 0,
          "then \"USB & CPU Type\" with its checked option \"Type 2\"")


def menus_from_a_popup():
    if visible_window("Wireless Disable"):
        heard = press("alt+s", "w", until="not checked")
        check(said(heard, "Wireless Disable not checked") >= 0, "closing \"Wireless Disable\" from the menu is said")
    heard = press("alt+s", until="checked")
    check(said(heard, "USB & CPU Type checked") >= 0,
          "Alt+S in a popup opens the menu at its first entry, which says it is checked (heard %s)" % heard)
    states = heard + press("Down", until="checked") + press("Down", until="Wireless")
    check(said(states, "mPCIe / mSATA checked") >= 0, "the entry of an open popup says \"checked\"")
    check(said(states, "Wireless Disable not checked") >= 0,
          "the entry of a closed popup says \"not checked\" (heard %s)" % states)
    press("Escape")
    heard = press("alt+f", until="Open Settings")
    check(said(heard, "Open Settings") >= 0, "Alt+F in a popup opens the \"&File\" menu and Orca says so (heard %s)" % heard)
    press("Escape")


def main_window_rings(main_window):
    for title in ("mPCIe / mSATA", "Wireless Disable"):
        window = visible_window(title)
        if window:
            xdotool("windowactivate", "--sync", window.split()[0])
            press("Escape", until="frame")
    xdotool("windowactivate", "--sync", main_window.split()[0])
    heard = []
    for ring in ("USB & CPU Type", "mPCIe / mSATA", "Wireless Disable", "USB & CPU Type"):
        heard += press("Tab", until=ring + " push button")
    for ring in ("USB & CPU Type", "mPCIe / mSATA", "Wireless Disable"):
        check(said(heard, ring, "push button") >= 0, "Tab in the main window names the ring \"%s\"" % ring)
    check(said(heard, "photograph") < 0, "Tab goes round the rings and never rests on the photograph (heard %s)" % heard)
    heard = press("alt+h", "t", until="Technical support contacts")
    check(said(heard, "Technical Support frame") >= 0, "Help, Technical Support opens the support window")
    check(said(heard, "Technical support contacts", "read only text") >= 0, "the support memo is named (heard %s)" % heard)
    heard = press("Escape", until="push button")
    check(said(heard, "Setup frame") >= 0 and said(heard, "photograph") < 0,
          "back in the main window, the focused ring is named, not the photograph (heard %s)" % heard)


def main():
    start_desktop()
    program, main_window, help_window = start_program()
    if main_window and help_window:
        keyboard_path_through_the_popups(speech.new_lines())
        forced_changes()
        menus_from_a_popup()
        main_window_rings(main_window)
        xdotool("windowactivate", "--sync", main_window.split()[0])
        press("alt+f", "e")
    try:
        program.wait(timeout=15)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    errors = open(ERRORS, errors="replace").read()
    lines = errors.splitlines()
    # Qt's bridge gives a screen reader 100 ms to answer each key; on a loaded machine a late answer
    # is reported on standard error and the key still arrives. It is counted, not failed.
    late = [line for line in lines if "QSpiApplication::keyEventError" in line and "NoReply" in line]
    print("note %d key(s) answered late by the screen reader" % len(late))
    bridge = [line for line in lines if line not in late and any(
        word in line for word in ("QSpiApplication", "QTextCursor", "ccessib", "atspi", "AtSpi", "QDBus"))]
    check(not bridge, "the accessibility bridge gave no warning (standard error: %s)" % bridge)
    for process in reversed(started):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
    print("%d failure(s)" % len(failures))
    sys.exit(1 if failures else 0)


main()
