# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
"""A slow viewer: runs COMMAND (ssh to the kiosk) on a pty of 80 x 25 that
it reads CHUNK bytes every PERIOD ms (after FAST seconds of reading all
there is, so that the start-up probe is answered in its time; 0 for a link
that is slow from the start), into a terminal emulator (pyte) that answers
cursor position queries as a terminal does, once it has read up to them.
The screen it shows is taken only where a frame ends (the end of a
synchronized update, or the query that ends a paced frame), as a terminal
that shows whole frames would show it. After SECONDS it says how each hold
of the rolling pass (the markers of CAST, a kavreel recording of it)
compared with what the viewer showed when the next hold was due: the hold
itself, one behind, or further, and for how long the screen shown had been
out of date. Status 1 if any was further behind than ALLOWED: a number of
holds, or seconds out of date as 60s.

usage: slow_viewer.py CAST FAST CHUNK PERIOD SECONDS ALLOWED -- COMMAND...
"""
import fcntl
import json
import os
import select
import struct
import sys
import termios
import time

import pyte

SYNC_BEGIN = b"\x1b[?2026h"
SYNC_END = b"\x1b[?2026l"
# A paced frame ends with the cursor position query.
FRAME_END = b"\x1b[6n"


def cell(c):
    # A blank's foreground shows nowhere, and the renderer leaves it as it is.
    return (c.data, None if c.data == " " else c.fg, c.bg, c.bold, c.reverse)


def grid(screen):
    return tuple(tuple(cell(screen.buffer[y][x]) for x in range(80)) for y in range(25))


def text(g):
    return ["".join(c[0] for c in row) for row in g]


class Viewer(pyte.Screen):
    def __init__(self, fd):
        super().__init__(80, 25)
        self.fd = fd
        self.answers = []  # when each cursor position report went

    def write_process_input(self, data):
        if data.endswith("R"):
            self.answers.append(time.monotonic())
        os.write(self.fd, data.encode())


class Filter:
    """Drops DCS strings (pyte would draw them) and tells where each frame
    ends, so the screen is taken only between frames."""

    def __init__(self):
        self.in_dcs = False
        self.in_sync = False
        self.last = b""

    def split(self, data):
        """The bytes as (bytes to feed, whether the screen may be taken after)."""
        out = bytearray()
        for b in data:
            byte = bytes([b])
            self.last = (self.last + byte)[-8:]
            if self.in_dcs:
                if self.last.endswith(b"\x1b\\"):
                    self.in_dcs = False
                continue
            if self.last.endswith(b"\x1bP"):
                out = out[:-1]
                self.in_dcs = True
                continue
            out += byte
            if self.last.endswith(SYNC_BEGIN):
                self.in_sync = True
            elif self.last.endswith(SYNC_END) or self.last.endswith(FRAME_END):
                self.in_sync = False
                yield bytes(out), True
                out = bytearray()
        yield bytes(out), False


def schedule(cast):
    """Each hold's time in the pass and label, and every screen of the pass
    with the time it is shown from."""
    screen = pyte.Screen(80, 25)
    stream = pyte.ByteStream(screen)
    holds = []
    screens = []
    with open(cast, encoding="utf-8") as f:
        next(f)
        for line in f:
            t, kind, data = json.loads(line)
            if kind == "o":
                stream.feed(data.encode())
                screens.append((t, grid(screen)))
            elif kind == "m":
                holds.append((t, data))
    return holds, screens


def main():
    cast, fast, chunk, period, seconds, allowed = sys.argv[1:7]
    fast, chunk, period, seconds = float(fast), int(chunk), int(period) / 1000, float(seconds)
    # A bound in holds behind, or in seconds out of date.
    allowed_seconds = float(allowed[:-1]) if allowed.endswith("s") else None
    allowed_holds = None if allowed_seconds is not None else int(allowed)
    command = sys.argv[sys.argv.index("--") + 1:]
    holds, screens = schedule(cast)

    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    pid = os.fork()
    if pid == 0:
        os.close(master)
        os.login_tty(slave)
        os.execvp(command[0], command)
    os.close(slave)
    os.set_blocking(master, False)

    viewer = Viewer(master)
    stream = pyte.ByteStream(viewer)
    filt = Filter()
    shown = []  # (time, screen) each time the shown screen changed
    start = time.monotonic()
    end = start + seconds
    tick = start
    received = 0
    first_byte = None
    while time.monotonic() < end:
        tick += period
        time.sleep(max(0.0, tick - time.monotonic()))
        if not select.select([master], [], [], 0)[0]:
            continue
        try:
            data = os.read(master, chunk if tick - start >= fast else 4096)
        except OSError:
            break
        if not data:
            break
        received += len(data)
        now = time.monotonic()
        if first_byte is None:
            first_byte = now
        for part, settled in filt.split(data):
            stream.feed(part)
            if settled:
                g = grid(viewer)
                if not shown or shown[-1][1] != g:
                    shown.append((now, g))
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)

    if not viewer.answers:
        print("FAIL: the viewer was never asked its cursor position")
        return 1
    if fast > 0:
        # The pass starts as the start-up probe ends: its answers are the
        # first, all given within the first reads, before the first frame.
        first = viewer.answers[0]
        t0 = max(a for a in viewer.answers if a - first < 0.5)
    else:
        # Read slowly from the start, the probe goes unanswered in its time,
        # and the pass starts 200 ms after its first byte: taken as starting
        # with that byte, the viewer is judged the stricter.
        t0 = first_byte
    # Where each screen stands in the pass: the hold it is, or, for a screen
    # between holds, the hold before it.
    times = {}
    for t, g in screens:
        times.setdefault(g, []).append(t)
    marks = [t for t, _ in holds]

    def hold_of(t):
        return max(k for k, m in enumerate(marks) if m <= t) if t >= marks[0] else -1

    def out_of_date(g, t):
        """How long before pass time t the screen g stopped being the due one."""
        for k in range(len(screens) - 1, -1, -1):
            if screens[k][0] <= t and screens[k][1] == g:
                return 0.0 if k + 1 == len(screens) else max(0.0, t - screens[k + 1][0])
        return None

    behind_counts = {}
    worst_out_of_date = 0.0
    checked = 0
    failures = []
    for k, (t, label) in enumerate(holds):
        # Sampled just before the next hold is due, once the hold has had
        # all its time to arrive.
        if k + 1 == len(holds):
            break
        sample = t0 + holds[k + 1][0] - 0.02
        if sample > end - 0.1:
            break
        on_screen = None
        for when, s in shown:
            if when > sample:
                break
            on_screen = s
        checked += 1
        due = holds[k + 1][0] - 0.001
        seen = [u for u in times.get(on_screen, []) if u <= due]
        behind = k - hold_of(max(seen)) if seen else None
        stale = out_of_date(on_screen, due) if on_screen else None
        if behind is None and not any(g in times for when, g in shown if when <= sample):
            # The pass's first screen is still on its way (the probe's
            # questions are on view): out of date since the pass began.
            behind, stale = k + 1, due
        if stale is not None:
            worst_out_of_date = max(worst_out_of_date, stale)
        if behind is None or stale is None:
            too_far = True
        else:
            too_far = behind > allowed_holds if allowed_holds is not None else stale > allowed_seconds
        if too_far:
            failures.append((k + 1, label, behind, stale, text(on_screen) if on_screen else None))
            if on_screen and os.environ.get("SLOW_VIEWER_DEBUG"):
                def cells_apart(g):
                    return [(x, y, g[y][x], on_screen[y][x]) for y in range(25) for x in range(80) if g[y][x] != on_screen[y][x]]
                best = min(screens, key=lambda ts: len(cells_apart(ts[1])))
                print("nearest", best[0], cells_apart(best[1])[:6])
            continue
        behind_counts[behind] = behind_counts.get(behind, 0) + 1
    print(f"{checked} holds over {seconds:.0f} s, {received} bytes read, {len(viewer.answers)} position reports; "
          f"holds behind when the next was due: {dict(sorted(behind_counts.items()))}; "
          f"out of date by at most {worst_out_of_date:.1f} s")
    for n, label, behind, stale, rows in failures[:5]:
        where = 'no screen of the pass' if behind is None or stale is None else f'{behind} holds behind, {stale:.1f} s out of date'
        print(f"FAIL: hold {n} ({label}): {where}")
        if rows:
            print("\n".join("  |" + r for r in rows))
    if checked < 10:
        print("FAIL: too few holds checked")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
