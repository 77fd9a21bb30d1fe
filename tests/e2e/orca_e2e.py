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

from atspi_session import check, failures, visible_window, xdotool

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
LOG = os.path.join(OUTPUT, "orca-debug.log")
ERRORS = os.path.join(OUTPUT, "program-stderr.txt")
HELP_TITLE = "Instructions for Settings utility"
started = []
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\{| |$)")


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

    def quiet(self, seconds=0.8, limit=30.0):
        """Waits until Orca has written nothing to its debug file for a while: it has handled every
        event so far. Orca logs each event it takes, so a quiet file means an idle screen reader."""
        last, since, deadline = -1, time.time(), time.time() + limit
        while time.time() < deadline:
            size = self.size()
            if size != last:
                last, since = size, time.time()
            elif time.time() - since >= seconds:
                return
            time.sleep(0.05)

    def new_lines(self):
        """The spoken lines written since the last call; a line Orca is still writing waits."""
        with open(LOG, "rb") as log:
            log.seek(self.position)
            data = log.read()
        whole = data[:data.rfind(b"\n") + 1]
        self.position += len(whole)
        text = whole.decode(errors="replace")
        return [match.group(1) for line in text.splitlines() for match in [SPOKEN.search(line)] if match]


speech = Speech()
# How long Orca may take to say what a key should bring, on a machine busy with other work.
PATIENCE = 60.0


def key(name):
    """One key as a person presses it: down, held a moment, up. Alt is held before a menu letter."""
    if name.startswith("alt+") and len(name) == 5:
        xdotool("keydown", "alt")
        time.sleep(0.15)
        key(name[4:])
        xdotool("keyup", "alt")
    else:
        xdotool("keydown", name)
        time.sleep(0.06)
        xdotool("keyup", name)


def press(*keys, until=()):
    """Presses the keys one by one, each once Orca has handled what came before it, and returns
    what Orca said. With until (a text or several), waits for lines holding each of them, in that
    order, then for Orca to go quiet, so that everything the keys brought is heard."""
    expected = (until,) if isinstance(until, str) else tuple(until)
    speech.quiet()
    heard = speech.new_lines()
    for name in keys:
        speech.quiet(0.3)
        key(name)
    deadline = time.time() + PATIENCE
    while time.time() < deadline and not heard_in_order(heard, expected):
        time.sleep(0.1)
        heard += speech.new_lines()
    speech.quiet()
    heard += speech.new_lines()
    print("     %s -> %s" % (" ".join(keys), heard), flush=True)
    return heard


def heard_in_order(heard, expected):
    index = 0
    for text in expected:
        while index < len(heard) and text not in heard[index]:
            index += 1
        if index == len(heard):
            return False
    return True


def read_status_bar(until):
    """Orca's command for the status bar: Insert, the screen reader's key, held with Enter on the
    keypad pressed twice."""
    speech.quiet()
    heard = speech.new_lines()
    xdotool("keydown", "Insert")
    time.sleep(0.15)
    for _ in range(2):
        xdotool("key", "--delay", "60", "KP_Enter")
        time.sleep(0.1)
    xdotool("keyup", "Insert")
    return heard + press(until=until)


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
    # A log left in the folder by an earlier run must not pass for this Orca's.
    if os.path.exists(LOG):
        os.remove(LOG)
    output = os.path.join(OUTPUT, "orca-output.txt")
    orca_out = open(output, "w")
    started.append(subprocess.Popen([sys.executable, os.path.join(HERE, "orca_line_buffered.py"), "--debug-file", LOG,
                                     "--user-prefs", os.path.join(runtime, "orca")], stdout=orca_out, stderr=orca_out))
    ready = wait_for(lambda: os.path.exists(LOG) and "Screen reader on" in open(LOG, errors="replace").read(), 60)
    # Orca will not start while another Orca of the same user runs anywhere on the machine.
    check(bool(ready), "Orca starts and says that the screen reader is on (it printed: %r)"
          % open(output, errors="replace").read()[-300:])
    speech.quiet()
    speech.new_lines()


def start_program():
    errors = open(ERRORS, "w")
    process = subprocess.Popen([PROGRAM], stderr=errors)
    started.append(process)
    main_window = wait_for(lambda: visible_window("Setup"), 30)
    help_window = wait_for(lambda: visible_window(HELP_TITLE), 30) if main_window else ""
    check(bool(main_window and help_window), "the program starts with its main and help windows")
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

    heard = press("Tab", until="switch 2 ON")
    check(0 <= said(heard, "USB & CPU Type image") < said(heard, "switch 1 OFF, switch 2 ON") and count(heard, "switches:") == 0,
          "Tab from the last option reaches the switch bank, which says its name and positions (heard %s)" % heard)
    heard = press("shift+Tab", until="Type 2")
    check(said(heard, "Type 2") >= 0, "Shift+Tab goes back from the bank to the option (heard %s)" % heard)
    heard = press("Tab", until="switch 2 ON") + press("Return")
    check(said(heard, "radio button") < 0 and said(heard, "frame") < 0 and bool(visible_window("USB  CPU Type")),
          "Enter on the bank changes nothing and leaves the popup open (heard %s)" % heard)
    heard = press("Tab", until="carrier board")
    check(said(heard, "Description", "read only text") >= 0, "Tab reaches the memo, read only text named \"Description\"")
    check(said(heard, "is used by the carrier board.") >= 0,
          "the memo is read by paragraph, not by its screen lines (heard %s)" % heard)
    heard = press("Tab", "Tab", until="Next")
    check(said(heard, "Next") >= 0, "Tab reaches \"Next\"")
    heard = press("space", until="selected radio button")
    check(said(heard, "mPCIe / mSATA frame") >= 0, "\"Next\" opens \"mPCIe / mSATA\", which is announced")
    heard = press("Tab", "Tab", "Tab", "Tab", "Tab", until="Next")
    check(0 <= said(heard, "mPCIe / mSATA image") < said(heard, "switch 1 "),
          "Tab passes the popup's switch bank, which says its positions (heard %s)" % heard)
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
    reason = "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots."
    heard = press("Up", until=("Type 1", reason, "mPCIe / mSATA frame", "selected radio button"))
    choice, because, window = said(heard, "Type 1"), said(heard, reason), said(heard, "mPCIe / mSATA frame")
    check(choice >= 0, "Type 1 is said as the user's own choice (heard %s)" % heard)
    check(because > choice, "then the reason for the forced change is said")
    check(count(heard, reason) == 1, "the reason is said once")
    check(window > because, "then the window that opened is named")
    check(window >= 0 and said(heard[window:], "mPCIe") >= 0 and said(heard[window:], "selected radio button") >= 0,
          "with its focused option, the checked \"mPCIe\"")
    heard = read_status_bar(until=reason)
    check(count(heard, reason) == 1, "Orca's command to read the status bar says the reason once (heard %s)" % heard)

    # Choosing the checked entry of an open popup closes it, and that is said.
    heard = press("alt+s", "p", until="not checked")
    check(said(heard, "USB & CPU Type not checked") >= 0,
          "closing a popup from the menu says that its entry is no longer checked (heard %s)" % heard)
    check(wait_for(lambda: not visible_window("USB  CPU Type"), 5), "that popup is closed")

    # mSATA on a Type 1 stack selects Type 2 and opens the USB & CPU Type popup.
    reason = "Type 2 stack selected: slot 1 is set to mSATA."
    heard = press("Down", until=("mSATA", reason, "USB & CPU Type frame", "selected radio button"))
    choice, because, window = said(heard, "mSATA"), said(heard, reason), said(heard, "USB & CPU Type frame")
    check(choice >= 0 and because > choice, "mSATA on a Type 1 stack: the choice, then the reason (heard %s)" % heard)
    check(count(heard, reason) == 1, "that reason is said once")
    check(window > because and said(heard[window:], "selected radio button") >= 0,
          "then \"USB & CPU Type\" with its focused option, a checked one")


def entry_states(heard, name):
    """The states Orca gave the menu entry on the lines that name it: "checked", "not checked"."""
    states = set()
    for line in heard:
        if name in line and "checked" in line:
            states.add("not checked" if "not checked" in line else "checked")
    return states


def menus_from_a_popup():
    if visible_window("Wireless Disable"):
        heard = press("alt+s", "w", until="not checked")
        check(said(heard, "Wireless Disable not checked") >= 0, "closing \"Wireless Disable\" from the menu is said")
    heard = press("alt+s", until="checked")
    check(entry_states(heard, "USB & CPU Type") == {"checked"},
          "Alt+S in a popup opens the menu at its first entry, which says it is checked (heard %s)" % heard)
    states = heard + press("Down", until="checked") + press("Down", until="Wireless")
    check(entry_states(states, "mPCIe / mSATA") == {"checked"}, "the entry of an open popup says \"checked\"")
    check(entry_states(states, "Wireless Disable") == {"not checked"},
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
    heard = press("Escape", until=("Setup frame", "push button"))
    # The rings stand beside the photograph: Orca names the window and the ring with the keyboard,
    # not the photograph as the ring's place, nor the photograph's own description.
    check(said(heard, "USB & CPU Type push button") > said(heard, "Setup frame") >= 0
          and said(heard, "Board photograph") < 0 and said(heard, "Tab moves between the rings") < 0,
          "back in the main window, only the frame and the focused ring are named (heard %s)" % heard)


def main():
    start_desktop()
    program, main_window, help_window = start_program()
    if main_window and help_window:
        keyboard_path_through_the_popups(press(until=(HELP_TITLE, "read only text")))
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
    # Keys go to the screen reader on the program's own path, which waits for a busy screen reader;
    # Qt's bridge waits a tenth of a second, reports each later answer here and lets the key through.
    late = [line for line in lines if "keyEventError" in line]
    check(not late, "no key was answered late by the screen reader (standard error: %s)" % late)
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
