#!/usr/bin/env python3
# The build step that checks the embedded board declaration in full: it passes the board's own
# declaration and writes its stamp; it stops the build, naming the file and the line, for a
# declaration whose rules undo each other or that does not read.
# Usage: check_board.py <CheckBoard> <Board.rules>
import os
import subprocess
import sys
import tempfile

tool, own = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what, result):
    if not condition:
        failures.append(what)
        print("FAILED: %s\n  exit %d\n  stderr: %r" % (what, result.returncode, result.stderr))


with open(own) as f:
    declaration = f.read()

with tempfile.TemporaryDirectory() as folder:
    stamp = os.path.join(folder, "Board.rules.checked")
    result = subprocess.run([tool, own, stamp], capture_output=True, text=True)
    check(result.returncode == 0 and result.stderr == "", "the own declaration passes", result)
    check(os.path.isfile(stamp) and open(stamp).read() == "ZT-CARRIER-X passes the check\n",
          "the own declaration's stamp is written", result)

    undoing = declaration + ("\nrule Type2MeansMPCIe\n  when stack-type = \"Type 2\"\n  set slot1 = mPCIe\n"
                             "  say \"Slot 1 back to mPCIe.\"\n")
    rule_line = declaration.count("\n") + 2
    unclosed = declaration.replace('caption "USB Lane"', 'caption "USB Lane')
    cases = [
        ("rules that undo each other", undoing,
         "CheckBoard: Board declaration %%s, line %d: the rule \"Type2MeansMPCIe\" (line %d) sets slot1 = mPCIe, "
         "undoing the choice itself: the rules contradict each other.\n" % (rule_line, rule_line)),
        ("an unclosed quote", unclosed, "CheckBoard: Board declaration %s, line 6: a quoted text is not closed"),
    ]
    for name, text, message in cases:
        path = os.path.join(folder, "Board.rules")
        with open(path, "w") as f:
            f.write(text)
        refused = os.path.join(folder, "refused.checked")
        result = subprocess.run([tool, path, refused], capture_output=True, text=True)
        check(result.returncode == 1 and result.stderr.startswith(message % path), "%s is refused" % name, result)
        check(not os.path.exists(refused), "no stamp for %s" % name, result)

    missing = os.path.join(folder, "none.rules")
    result = subprocess.run([tool, missing, os.path.join(folder, "none.checked")], capture_output=True, text=True)
    check(result.returncode == 1 and result.stderr == "CheckBoard: %s cannot be read.\n" % missing,
          "a missing declaration is named", result)
    result = subprocess.run([tool, own], capture_output=True, text=True)
    check(result.returncode == 2 and result.stderr.startswith("Usage: CheckBoard"), "a missing argument", result)

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
