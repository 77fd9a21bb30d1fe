"""Runs the Settings program from the command line without any display and checks what it
prints and how it ends: --help, --version, misuse, and --summary with files and values."""
import os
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


def run(*arguments):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, env=environment, timeout=60)


def check(condition, what, result=None):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
        if result is not None:
            print("     exit %d, stdout %r, stderr %r" % (result.returncode, result.stdout, result.stderr))


def expect(arguments, code, stdout=None, stderr_has=None, stdout_has=None):
    result = run(*arguments)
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
    misuse = expect(["--bogus"], 2, stderr_has="'bogus'")
    check(misuse.stderr.splitlines()[1:] == ["Try 'Settings --help' for more information."],
          "misuse ends with the usage hint", misuse)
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
    for arguments, named in [([bad], "line 3, key \"fan\""),
                             ([os.path.join(folder, "missing.ini")], "missing.ini"),
                             (["--set", "slot9=on"], "slot9"),
                             (["--set", "slot1=sata"], "sata"),
                             (["--set", "slot1=msata"], "Type 2")]:
        result = expect(["--summary", *arguments], 2, stderr_has=named)
        check(len(result.stderr.splitlines()) == 1, "a bad --summary argument gives one line", result)

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
