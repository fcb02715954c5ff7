# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
"""A manual pass of kavtor on a pseudo-terminal that an emulator library keeps.

    emulator_frames.py pyte|libvterm FRAMES KAVTOR [ARG...]

kavtor runs with the environment it is given, on an 80 x 25 terminal whose
screen is pyte's (Debian's python3-pyte) or libvterm's (the emulator inside
vim's and neovim's terminals, through its C library): each answers the
start-up probe as it answers any program, and does what it does with REP.
At each hold of FRAMES (kavframes' JSON lines, 256 colours) the screen must
become that frame, cell by cell: glyph, foreground and background (a blank's
foreground only under the cursor, where the cursor shows it) and the
cursor, pyte keeping no blink; then a space goes on to the next hold. Exit status 0 when every
hold matched and kavtor ended with status 0, 1 otherwise (with a report of
the first cells that differ).
"""
import json
import os
import pty
import select
import sys
import time

import ctypes
import fcntl
import struct
import termios

COLS, ROWS = 80, 25
HOLD_TIMEOUT = 15.0
# The 6x6x6 cube and grey ramp entries kavtor sends for the 16 PC colours.
INDEXED = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
       (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85),
       (255, 255, 255)]


class PyteTerminal:
    """pyte's screen; its answers go back to the program."""

    def __init__(self, master):
        import pyte
        import pyte.graphics

        self.table = pyte.graphics.FG_BG_256
        terminal = self

        class Screen(pyte.Screen):
            def write_process_input(self, data):
                os.write(terminal.master, data.encode())

        self.master = master
        self.screen = Screen(COLS, ROWS)
        self.stream = pyte.ByteStream(self.screen)

    def feed(self, data):
        self.stream.feed(data)

    def colour(self, n):
        return self.table[INDEXED[n]]

    def cursor(self):
        return self.screen.cursor.x + 1, self.screen.cursor.y + 1

    def cell(self, x, y):
        c = self.screen.buffer[y - 1][x - 1]
        return c.data or " ", c.fg, c.bg


class VTermCell(ctypes.Structure):
    # VTermScreenCell: the characters, the width, the attribute bits, and
    # two VTermColor, each a type byte and three more.
    _fields_ = [("chars", ctypes.c_uint32 * 6), ("width", ctypes.c_char), ("attrs", ctypes.c_uint32),
                ("fg", ctypes.c_uint8 * 4), ("bg", ctypes.c_uint8 * 4)]


class VTermPos(ctypes.Structure):
    _fields_ = [("row", ctypes.c_int), ("col", ctypes.c_int)]


class VTermTerminal:
    """libvterm's screen; what it has to say goes back to the program."""

    def __init__(self, master):
        lib = ctypes.CDLL("libvterm.so.0")
        for name in ("vterm_new", "vterm_obtain_screen", "vterm_obtain_state"):
            getattr(lib, name).restype = ctypes.c_void_p
        lib.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
        lib.vterm_obtain_screen.argtypes = lib.vterm_obtain_state.argtypes = [ctypes.c_void_p]
        lib.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        lib.vterm_output_read.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        lib.vterm_output_read.restype = ctypes.c_size_t
        lib.vterm_screen_get_cell.argtypes = [ctypes.c_void_p, VTermPos, ctypes.POINTER(VTermCell)]
        lib.vterm_state_get_cursorpos.argtypes = [ctypes.c_void_p, ctypes.POINTER(VTermPos)]
        self.lib = lib
        self.master = master
        self.vt = lib.vterm_new(ROWS, COLS)
        lib.vterm_set_utf8(self.vt, 1)
        self.screen = lib.vterm_obtain_screen(self.vt)
        self.state = lib.vterm_obtain_state(self.vt)
        lib.vterm_screen_reset(self.screen, 1)
        self.answer = ctypes.create_string_buffer(4096)

    def feed(self, data):
        self.lib.vterm_input_write(self.vt, data, len(data))
        n = self.lib.vterm_output_read(self.vt, self.answer, len(self.answer))
        if n:
            os.write(self.master, self.answer.raw[:n])

    # libvterm confirms 24-bit colour (it reads back a 24-bit background):
    # the frames come in the VGA colours themselves.
    @staticmethod
    def colour(n):
        return "rgb %d,%d,%d" % VGA[n]

    def cursor(self):
        pos = VTermPos()
        self.lib.vterm_state_get_cursorpos(self.state, ctypes.byref(pos))
        return pos.col + 1, pos.row + 1

    def cell(self, x, y):
        cell = VTermCell()
        self.lib.vterm_screen_get_cell(self.screen, VTermPos(y - 1, x - 1), ctypes.byref(cell))

        def name(c, default_flag):
            if c[0] & default_flag:
                return "default"
            return f"index {c[1]}" if c[0] & 1 else f"rgb {c[1]},{c[2]},{c[3]}"

        ch = chr(cell.chars[0]) if cell.chars[0] else " "
        return ch, name(cell.fg, 0x02), name(cell.bg, 0x04)


def differences(screen, frame):
    x0, y0 = frame["cursor"]
    # The blank exit screen is erased in the terminal's own colours.
    own_colours = frame["kind"] == "exit" and not "".join(frame["text"]).strip()
    found = []
    if screen.cursor() != (x0, y0):
        found.append(f"cursor at {screen.cursor()}, not {x0},{y0}")
    for y in range(ROWS):
        text = frame["text"][y]
        attrs = frame["attr"][y]
        for x in range(COLS):
            attr = int(attrs[2 * x:2 * x + 2], 16)
            want = text[x]
            got, got_fg, got_bg = screen.cell(x + 1, y + 1)
            fg = "default" if own_colours else screen.colour(attr & 15)
            bg = "default" if own_colours else screen.colour((attr >> 4) & 7)
            bad = []
            if got != want:
                bad.append(f"glyph {got!r} not {want!r}")
            if got_bg != bg:
                bad.append(f"background {got_bg} not {bg}")
            shows_fg = want != " " or (x + 1, y + 1) == (x0, y0)
            if shows_fg and got_fg != fg:
                bad.append(f"foreground {got_fg} not {fg}")
            if bad:
                found.append(f"{x + 1},{y + 1}: " + ", ".join(bad))
    return found


def main():
    frames = [json.loads(line) for line in open(sys.argv[2], encoding="utf-8")]
    pid, master = pty.fork()
    if pid == 0:
        os.execv(sys.argv[3], sys.argv[3:])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    screen = (PyteTerminal if sys.argv[1] == "pyte" else VTermTerminal)(master)

    def pump(timeout):
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(master, 65536)
        except OSError:
            return False
        if not data:
            return False
        screen.feed(data)
        return True

    status = 0
    for k, frame in enumerate(frames, start=1):
        deadline = time.monotonic() + HOLD_TIMEOUT
        while differences(screen, frame):
            if time.monotonic() > deadline or not pump(0.05):
                print(f"FAIL: hold {k} of {len(frames)} ({frame['kind']}):")
                for line in differences(screen, frame)[:12]:
                    print("  " + line)
                os.kill(pid, 15)
                return 1
            # Take whatever else has come before comparing again.
            while select.select([master], [], [], 0)[0] and pump(0):
                pass
        if k < len(frames):
            os.write(master, b" ")
    while pump(1.0):
        pass
    _, status = os.waitpid(pid, 0)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        print(f"FAIL: kavtor ended with status {status}")
        return 1
    print(f"ok: {len(frames) - 1} holds and the exit screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
