"""Runs the Settings program from the command line without any display and checks what it
prints and how it ends: --help, --version, misuse, and --summary with files and values."""
import os
import shutil
import subprocess
import sys
import tempfile

PROGRAM, VERSION = sys.argv[1], sys.argv[2]
failures = []

START = (
    "USB & CPU Type: switch 1 OFF, switch 2 OFF; USB Lane: USB #0; PCIe/104 Stack: Type 1\n"
    "mPCIe / mSATA: switch 1 ON, switch 2 ON; Slot #1: mPCIe; Slot #2: mPCIe\n"
    "Wireless Disable: switch 1 OFF, switch 2 OFF, switch 3 OFF, switch 4 OFF; "
    "Wireless Features Available: Slot 1 on, Slot 2 on, Slot 3 on, Slot 4 on\n"
)
CHOSEN = (
    "USB & CPU Type: switch 1 ON, switch 2 ON; USB Lane: USB #1; PCIe/104 Stack: Type 2\n"
    "mPCIe / mSATA: switch 1 OFF, switch 2 ON; Slot #1: mSATA; Slot #2: mPCIe\n"
    "Wireless Disable: switch 1 OFF, switch 2 ON, switch 3 OFF, switch 4 OFF; "
    "Wireless Features Available: Slot 1 on, Slot 2 off, Slot 3 on, Slot 4 on\n"
)


def run(*arguments, stdin=""):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, env=environment, timeout=60,
                          input=stdin)


def check(condition, what, result=None):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
        if result is not None:
            print("     exit %d, stdout %r, stderr %r" % (result.returncode, result.stdout, result.stderr))


def expect(arguments, code, stdout=None, stderr_has=None, stdout_has=None, stdin=""):
    result = run(*arguments, stdin=stdin)
    what = "Settings " + " ".join(arguments)
    check(result.returncode == code, "%s ends with %d" % (what, code), result)
    if stdout is not None:
        check(result.stdout == stdout, what + " prints what is expected", result)
    if stdout_has is not None:
        check(stdout_has in result.stdout, what + " prints " + repr(stdout_has), result)
    if code == 0:
        check(result.stderr == "", what + " prints nothing on standard error", result)
    if stderr_has is not None:
        lines = result.stderr.splitlines()
        check(result.stdout == "", what + " prints nothing on standard output", result)
        check(len(lines) >= 1 and stderr_has in lines[0], what + " names " + repr(stderr_has) + " on standard error", result)
    return result


with tempfile.TemporaryDirectory() as folder:
    good = os.path.join(folder, "good.ini")
    with open(good, "w") as f:
        f.write("[board]\nmodel = ZT-CARRIER-X\n[options]\nusb-lane = 1\nslot1 = msata\nstack-type = 2\n")
    # The README's example, comments and all.
    commented = os.path.join(folder, "commented.ini")
    with open(commented, "w") as f:
        f.write("[board]\nmodel = ZT-CARRIER-X\n\n[options]\nusb-lane = 0          ; 0 or 1\n"
                "stack-type = 2        ; 1 or 2 (an mSATA slot needs 2)\nslot1 = msata         ; mpcie or msata\n"
                "slot2 = mpcie\nwireless-slot1 = on   ; on: wireless features available (box ticked), off: disabled\n"
                "wireless-slot2 = on\nwireless-slot3 = off\nwireless-slot4 = on\n")
    bad = os.path.join(folder, "bad.ini")
    with open(bad, "w") as f:
        f.write("[options]\nusb-lane = 1\nfan = on\n")

    expect(["--help"], 0, stdout_has="Usage: Settings [options] [FILE]")
    expect(["--version"], 0, stdout="Settings %s\n" % VERSION)
    expect(["--summary"], 0, stdout=START)
    # The summary comes from the board's model alone: no platform plugin is even looked for.
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    traced = subprocess.run([PROGRAM, "--summary"], capture_output=True, text=True, timeout=60,
                            env=dict(environment, QT_QPA_PLATFORM="no-such-platform", LD_DEBUG="files"))
    check(traced.returncode == 0 and traced.stdout == START, "--summary works with an unusable platform plugin", traced)
    check("/platforms/" not in traced.stderr, "--summary loads no platform plugin")
    expect(["--summary", good, "--set", "wireless-slot2=off"], 0, stdout=CHOSEN)
    expect(["--summary", commented], 0, stdout=(
        "USB & CPU Type: switch 1 OFF, switch 2 ON; USB Lane: USB #0; PCIe/104 Stack: Type 2\n"
        "mPCIe / mSATA: switch 1 OFF, switch 2 ON; Slot #1: mSATA; Slot #2: mPCIe\n"
        "Wireless Disable: switch 1 OFF, switch 2 OFF, switch 3 ON, switch 4 OFF; "
        "Wireless Features Available: Slot 1 on, Slot 2 on, Slot 3 off, Slot 4 on\n"))
    expect(["--summary", "--set", "usb-lane=1", "--set", "stack-type=2", "--set", "slot1=msata",
            "--set", "wireless-slot2=off"], 0, stdout=CHOSEN)
    # Letter case, repeated values and standard input.
    expect(["--summary", "--set", "USB-LANE=1", "--set", "stack-type=2", "--set", "slot1=mSATA",
            "--set", "wireless-slot2=OFF"], 0, stdout=CHOSEN)
    expect(["--summary", "--set", "usb-lane=0", "--set", "slot1=msata", "--set", "stack-type=2", "--set", "usb-lane=1",
            "--set", "slot1=mpcie", "--set", "slot1=msata", "--set", "wireless-slot2=off"], 0, stdout=CHOSEN)
    expect(["--summary", "-", "--set", "wireless-slot2=off"], 0, stdout=CHOSEN,
           stdin="[Board]\nmodel = zt-carrier-x\n[Options]\nusb-lane = 1\nslot1 = MSATA\nstack-type = 2\n")
    expect(["--summary", "--", "-"], 0, stdout=START, stdin="[options]\n")

    # Every error is one line "Settings: WHAT: WHY."; misuse adds the usage hint, bad settings do not.
    hint = "Try 'Settings --help'."
    for arguments, stdin, line, usage in [
        (["--bogus"], "", "Settings: --bogus: unknown option.", True),
        (["-v"], "", "Settings: -v: unknown option.", True),
        (["a.ini", "b.ini"], "", "Settings: a.ini b.ini: only one settings file can be opened.", True),
        (["--summary", "--set", "usb-lane", "=", "1"], "", "Settings: --set usb-lane = 1: KEY=VALUE must have no blanks.", True),
        (["--summary", "--set", "usb-lane = 1"], "", "Settings: --set usb-lane = 1: KEY=VALUE must have no blanks.", True),
        (["--summary", "--set", "foo"], "", "Settings: --set foo: not of the form KEY=VALUE.", True),
        (["--summary", "--set", "slot9=on"], "", "Settings: --set slot9=on: unknown key.", True),
        (["--summary", "--set", "slot1=sata"], "", 'Settings: --set slot1=sata: "sata" is not mpcie or msata.', True),
        (["--set", "slot1=msata"], "", "Settings: --set: works only together with --summary.", True),
        (["-"], "", "Settings: -: standard input can be read only with --summary.", True),
        (["--summary", "--set", "slot1=msata"], "", "Settings: --set: an mSATA slot needs a Type 2 stack (stack-type=2).", False),
        (["--summary", bad], "", 'Settings: %s, line 3, key "fan": unknown key.' % bad, False),
        (["--summary", os.path.join(folder, "missing.ini")], "",
         "Settings: %s: the file cannot be read: No such file or directory." % os.path.join(folder, "missing.ini"), False),
        (["--summary", "-"], "[options]\nusb-lane = 1\nslot1 = mpcie\nUSB-Lane = 0\n",
         'Settings: standard input, line 4, key "USB-Lane": the key is given twice, on lines 2 and 4.', False),
        (["--summary", "-"], "; " + "x" * (1 << 20) + "\n[options]\n",
         "Settings: standard input: it is too large for a settings file.", False),
        (["--summary", folder], "", "Settings: %s: the file cannot be read: it is a folder, not a file." % folder, False),
        (["--summary", "-"], "Dear colleague,\n",
         "Settings: standard input, line 1: not a settings file: expected a line of the form key = value.", False),
    ]:
        result = expect(arguments, 2, stdin=stdin)
        expected = line + "\n" + (hint + "\n" if usage else "")
        check(result.stderr == expected and result.stdout == "",
              "Settings %s says %r" % (" ".join(arguments), expected), result)

# Another board of the family from its folder: its own keys, words, rule and refusal.
HERE = os.path.dirname(os.path.abspath(__file__))
SECOND = os.path.join(HERE, "..", "board", "second")
RESOURCES = os.path.join(HERE, "..", "..", "resources")
SECOND_START = "Supply: switch 1 OFF, switch 2 OFF; Voltage: 5 V\nCooling: switch 1 OFF; Fan off\n"
SECOND_HOT = "Supply: switch 1 ON, switch 2 OFF; Voltage: 24 V\nCooling: switch 1 ON; Fan on\n"
expect(["--summary", "--board", SECOND], 0, stdout=SECOND_START)
expect(["--summary", "--board=" + SECOND, "--set", "volts=24", "--set", "FAN=on"], 0, stdout=SECOND_HOT)
# The source folder of the embedded board is a board folder too, and gives the same summary.
expect(["--summary", "--board", RESOURCES, "--set", "usb-lane=1", "--set", "stack-type=2", "--set", "slot1=msata",
        "--set", "wireless-slot2=off"], 0, stdout=CHOSEN)
with tempfile.TemporaryDirectory() as folder:
    hot = os.path.join(folder, "hot.ztsettings")
    with open(hot, "w") as f:
        f.write("[board]\nmodel = TEST-SUPPLY\n[options]\nvolts = 24\nfan = on\n")
    expect(["--summary", "--board", SECOND, hot], 0, stdout=SECOND_HOT)
    expect(["--summary", "--board", SECOND, "-"], 0, stdout=SECOND_HOT, stdin="[options]\nvolts=24\nfan=on\n")
    carrier = os.path.join(folder, "carrier.ztsettings")
    with open(carrier, "w") as f:
        f.write("[board]\nmodel = ZT-CARRIER-X\n[options]\nusb-lane = 1\n")
    broken = os.path.join(folder, "broken")
    os.mkdir(broken)
    with open(os.path.join(broken, "Board.rules"), "w") as f:
        f.write("board B\nbank D switches 2 popup R title \"T\"\n  check c control C caption \"C\"\n"
                "    on 3 = ON\n    off 3 = OFF\n")
    empty = os.path.join(folder, "empty")
    os.mkdir(empty)
    # A definition cut short is refused before any display is looked for.
    cut = os.path.join(folder, "cut")
    shutil.copytree(SECOND, cut)
    with open(os.path.join(cut, "MainForm.dfm"), "w") as f:
        f.write("object MainForm: TMainForm\n  Left = 1\n")
    for arguments, code, line in [
        (["--summary", "--board", SECOND, "--set", "volts=7"], 2, 'Settings: --set volts=7: "7" is not 5, 12 or 24.'),
        (["--summary", "--board", SECOND, "--set", "slot1=msata"], 2, "Settings: --set slot1=msata: unknown key."),
        (["--summary", "--board", SECOND, "--set", "volts=24"], 2, "Settings: --set: 24 V needs the fan (fan=on)."),
        (["--summary", "--board", SECOND, carrier], 2,
         'Settings: %s, line 2, key "model": the file is for "ZT-CARRIER-X", not the TEST-SUPPLY.' % carrier),
        (["--summary", "--board", SECOND, "--board", SECOND], 2, "Settings: --board: only one board can be named."),
        (["--summary", "--board", os.path.join(folder, "none")], 1,
         "Settings: The board folder %s does not exist or is not a folder." % os.path.join(folder, "none")),
        (["--summary", "--board", empty], 1,
         "Settings: The board's file %s/Board.rules cannot be read: No such file or directory." % empty),
        (["--summary", "--board", broken], 1,
         "Settings: Board declaration %s/Board.rules, line 4: switch 3 does not exist: the bank \"D\" has 2 switches." % broken),
        (["--summary", "--board", broken, "--set", "c=on"], 1,
         "Settings: Board declaration %s/Board.rules, line 4: switch 3 does not exist" % broken),
        # The window is not opened: the folder is refused before a display is looked for.
        (["--board", broken], 1, "Settings: Board declaration %s/Board.rules, line 4" % broken),
        (["--board", cut], 1, "Settings: Form definition %s/MainForm.dfm, line 1: missing 'end'" % cut),
        (["--board", empty], 1, "Settings: The board's file %s/Board.rules cannot be read" % empty),
    ]:
        result = run(*arguments)
        what = "Settings " + " ".join(arguments)
        check(result.returncode == code, "%s ends with %d" % (what, code), result)
        check(result.stdout == "" and result.stderr.startswith(line), "%s says %r" % (what, line), result)

# Files that are not what they claim, and a working folder that is gone: one line each, no hang,
# no crash, nothing raw from the file on the terminal.
with tempfile.TemporaryDirectory() as folder:
    fifo = os.path.join(folder, "pipe.ztsettings")
    os.mkfifo(fifo)
    expect(["--summary", fifo], 2, stderr_has="Settings: %s: the file cannot be read: it is not a regular file" % fifo)
    escaping = os.path.join(folder, "escaping.ini")
    with open(escaping, "w") as f:
        f.write("[options]\nusb-lane = 1\x1b]0;owned\x07\x1b[2J\n")
    result = expect(["--summary", escaping], 2)
    check("\x1b" not in result.stderr and "\x07" not in result.stderr and "\\x1B]0;owned\\x07" in result.stderr,
          "an escape sequence from a settings file reaches the terminal as text", result)
    long_value = "v" * 100000
    result = expect(["--summary", "--set", "usb-lane=" + long_value], 2)
    check(len(result.stderr) < 400, "a long --set value is not printed in full", result)
    result = subprocess.run([PROGRAM, "--summary", "-"], capture_output=True, text=True, timeout=60, stdin=None,
                            preexec_fn=lambda: os.close(0))
    check(result.returncode == 2 and result.stderr == "Settings: standard input: it is closed.\n",
          "a closed standard input is named as such", result)
    # The board folder's double-density photograph cut short: refused before any window, at any scale.
    cut_dense = os.path.join(folder, "cutdense")
    shutil.copytree(SECOND, cut_dense)
    dense = os.path.join(cut_dense, "board@2x.jpg")
    with open(dense, "rb") as f:
        head = f.read(4000)
    with open(dense, "wb") as f:
        f.write(head)
    result = subprocess.run([PROGRAM, "--board", cut_dense], capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_SCALE_FACTOR="2"))
    check(result.returncode == 1 and len(result.stderr.splitlines()) == 1
          and "the photograph %s cannot be used" % dense in result.stderr,
          "a cut double-density photograph ends the start with one line naming it", result)
    gone = os.path.join(folder, "gone")
    os.mkdir(gone)
    for arguments in (["--summary", "relative.ini"], ["relative.ini"], ["--summary", "--board", "relative"]):
        result = subprocess.run(["sh", "-c", 'cd "$1" && rmdir "$1" && shift && exec "$@"', "sh", gone, PROGRAM,
                                 *arguments], capture_output=True, text=True, timeout=60,
                                env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
        check(result.returncode == 1 and len(result.stderr.splitlines()) == 1
              and "the working folder it is relative to cannot be found" in result.stderr,
              "Settings %s from a deleted working folder says so in one line" % " ".join(arguments), result)
        os.mkdir(gone)

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
