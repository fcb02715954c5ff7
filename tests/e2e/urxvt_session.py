# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
"""Run inside a terminal emulator: its palette and cursor around one program.

    urxvt_session.py DIR PROGRAM [ARG...]

Asks the terminal for palette entries 0-15 (OSC 4) into DIR/before, runs
the program on it, then asks for the cursor's column into DIR/column and the
entries again into DIR/after, and writes the program's exit status to
DIR/status last. An entry the terminal does not tell is written as "none".
"""
import os
import re
import select
import subprocess
import sys
import termios
import tty

ANSWER_TIMEOUT = 2.0


def ask(fd, question, pattern):
    os.write(fd, question)
    got = b""
    while not re.search(pattern, got):
        ready, _, _ = select.select([fd], [], [], ANSWER_TIMEOUT)
        if not ready:
            return None
        got += os.read(fd, 256)
    return re.search(pattern, got).group(1).decode()


def palette(fd):
    entries = []
    for n in range(16):
        told = ask(fd, b"\x1b]4;%d;?\x07" % n, rb"\x1b\]4;%d;(rgb:[0-9a-fA-F/]+)(?:\x07|\x1b\\)" % n)
        entries.append(f"{n} {told or 'none'}")
    return "\n".join(entries) + "\n"


def main():
    out = sys.argv[1]
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    try:
        before = palette(fd)
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)
    with open(os.path.join(out, "before"), "w") as f:
        f.write(before)
    with open(os.path.join(out, "running"), "w") as f:
        f.write("1\n")
    status = subprocess.run(sys.argv[2:]).returncode
    tty.setraw(fd)
    try:
        column = ask(fd, b"\x1b[6n", rb"\x1b\[\d+;(\d+)R")
        after = palette(fd)
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)
    with open(os.path.join(out, "column"), "w") as f:
        f.write(f"{column}\n")
    with open(os.path.join(out, "after"), "w") as f:
        f.write(after)
    with open(os.path.join(out, "status"), "w") as f:
        f.write(f"{status}\n")


if __name__ == "__main__":
    main()
