#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real dualcut window the way assistive technology does: over AT-SPI, finding
controls by role and accessible name, typing through EditableText, pressing through Action
and reading through Text and Table.

    accessibility_e2e.py DUALCUT_BINARY

Run it through run_e2e.sh, which provides the X server, the session bus and the
accessibility bus. Exits 0 when every step passed, 1 at the first step that failed.

Qt's table cells offer neither EditableText nor a way to become current, so a cell is
edited as a pointer user would: a click at the cell's Component extents (synthesised by the
AT-SPI registry) opens the grid's in-place editor, whose focus event hands us its
EditableText.

What only the X server shows (a drag selection, the key events X makes of Ctrl+Shift+Tab)
is driven with xdotool, as a user's mouse and keyboard would.
"""

import signal
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

WAIT_SECONDS = 20.0  # per wait; the runner bounds the whole run
POLL_SECONDS = 0.02

ADJACENCY = "Матрица смежности"
WEIGHTS = "Матрица весов"
N = 5
# The 5-cycle 1-2-3-4-5-1 with weights on its edges, both ways round; some are wider than
# a cell.
CYCLE_EDGES = [(1, 2, "0.5"), (2, 3, "12"), (3, 4, "2"), (4, 5, "3"), (5, 1, "4")]
# D, C and P the window shows for it at p = 0.1.
CYCLE_RESULTS = ("5", "144", "0.00144")


# Control_L in the X server's default keymap.
CONTROL_KEYCODE = 37
# A triangle, as a spreadsheet puts it on the clipboard; with weights 1 it gives D 3, C 1.
TRIANGLE = "0\t1\t1\r\n1\t0\t1\r\n1\t1\t0\r\n"


class Failure(Exception):
    pass


def xdotool(*args):
    """Input through the X server itself, as a user's mouse and keyboard make it."""
    subprocess.run(["xdotool", *map(str, args)], check=True)


def centre(obj):
    x, y, width, height = extents(obj)
    return x + width // 2, y + height // 2


def pump_events():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=WAIT_SECONDS):
    """Polls probe until it returns something truthy and returns that. An AT-SPI error
    counts as "not yet": objects come and go while the program updates itself."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump_events()
        try:
            result = probe()
            if result:
                return result
        except GLib.GError as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error.message})" if last_error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(POLL_SECONDS)


def wait_for_value(what, read, expected):
    """Like wait_for, but reports the last value seen when it never matches."""
    seen = []

    def matches():
        seen[:] = [read()]
        return seen[0] == expected

    try:
        wait_for(f"{what} to be {expected!r}", matches)
    except Failure as failure:
        raise Failure(f"{failure}; last read {seen[0]!r}" if seen else str(failure)) from None


def states(obj):
    return set(obj.getState().getStates())


def describe(obj):
    return f"{obj.getRoleName()} {obj.name!r}"


def find_all(root, role, name):
    return pyatspi.findAllDescendants(
        root, lambda o: o is not None and o.getRole() == role and o.name == name)


def find_one(root, role, name):
    found = find_all(root, role, name)
    if len(found) != 1:
        raise Failure(f"expected one {Atspi.role_get_name(role)} named {name!r}, "
                      f"found {len(found)}")
    return found[0]


def act(obj, action_name):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if action_name not in names:
        raise Failure(f"{describe(obj)} offers no {action_name} action (only {names})")
    if not action.doAction(names.index(action_name)):
        raise Failure(f"{describe(obj)} refused its {action_name} action")


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)


def type_text(field, text):
    field.queryEditableText().setTextContents(text)
    wait_for_value(f"{describe(field)} to read back", lambda: text_of(field), text)


def extents(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


class Screenshot:
    """The whole X screen, taken with xwd, read as 24-bit pixels."""

    def __init__(self):
        data = subprocess.run(["xwd", "-root", "-silent"], check=True,
                              stdout=subprocess.PIPE).stdout
        fields = struct.unpack(">25I", data[:100])
        header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
        byte_order, bits_per_pixel, self.stride = fields[7], fields[11], fields[12]
        colours = fields[19]
        if depth != 24 or bits_per_pixel not in (24, 32):
            raise Failure(f"screenshot of depth {depth} at {bits_per_pixel} bits per pixel")
        self.width, self.height = width, height
        self.bytes = bits_per_pixel // 8
        self.order = "little" if byte_order == 0 else "big"
        self.pixels = data[header_size + 12 * colours:]

    def lightness(self, x, y):
        start = y * self.stride + self.bytes * x
        value = int.from_bytes(self.pixels[start:start + self.bytes], self.order)
        red, green, blue = (value >> 16) & 255, (value >> 8) & 255, value & 255
        return (max(red, green, blue) + min(red, green, blue)) // 2

    def ink_columns(self, x, y, width, height):
        """Columns of the box, counted from its left edge, holding dark (text) pixels."""
        return [dx for dx in range(width)
                if any(self.lightness(x + dx, y + dy) < 110 for dy in range(height))]


def check_cell_drawing(screenshot, where, box, text):
    """A text is drawn from near the cell's left edge; an empty cell shows no ink."""
    ink = screenshot.ink_columns(*box)
    if not text and ink:
        raise Failure(f"{where} is empty but shows ink")
    if text and not ink:
        raise Failure(f"{where} holds {text!r} but shows nothing")
    if text and not 1 <= ink[0] <= 5:
        raise Failure(f"{where} shows {text!r} from {ink[0]} px, not from its left edge")


def check_until_drawn(grid):
    """The window repaints on its own time: a check that fails is retried for a while."""
    deadline = time.monotonic() + 5
    while True:
        pump_events()
        try:
            grid.check_drawing(Screenshot())
            return
        except Failure:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


class FocusTracker:
    """Remembers every object that reported gaining focus: the grid's in-place editor is
    not among the table's children, so its focus event is how it is found."""

    def __init__(self):
        self.gained = []
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1:
            self.gained.append(event.source)

    def focused_text_over(self, x, y, width, height):
        for obj in reversed(self.gained):
            try:
                if obj.getRole() != pyatspi.ROLE_TEXT:
                    continue
                if not {pyatspi.STATE_FOCUSED, pyatspi.STATE_EDITABLE} <= states(obj):
                    continue
                ex, ey, ew, eh = extents(obj)
            except GLib.GError:  # an editor that has closed since
                continue
            cx, cy = ex + ew // 2, ey + eh // 2
            if x <= cx < x + width and y <= cy < y + height:
                return obj
        return None


class Grid:
    """A TStringGrid seen through the Table interface: rows and columns are the data
    cells, 0-based; the numbered fixed row and column are its headers."""

    def __init__(self, app, name, focus, *, park):
        self.name = name
        self.obj = find_one(app, pyatspi.ROLE_TABLE, name)
        self.focus = focus
        self.park = park  # a field that takes the focus when an edit is done

    def table(self):
        return self.obj.queryTable()

    def size(self):
        table = self.table()
        return table.nRows, table.nColumns

    def cell(self, row, column):
        return self.table().getAccessibleAt(row, column)

    def texts(self):
        rows, columns = self.size()
        return [[self.cell(r, c).name for c in range(columns)] for r in range(rows)]

    def headers(self):
        table = self.table()
        return ([table.getColumnHeader(c).name for c in range(table.nColumns)],
                [table.getRowHeader(r).name for r in range(table.nRows)])

    def type_into(self, row, column, text):
        where = f"{self.name} cell ({row + 1}, {column + 1})"
        cell = self.cell(row, column)
        if pyatspi.STATE_SHOWING not in states(cell):
            raise Failure(f"{where} is not showing")
        x, y, width, height = extents(cell)
        self.focus.gained.clear()
        pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_B1C)
        editor = wait_for(f"an editor to take the focus over {where}",
                          lambda: self.focus.focused_text_over(x, y, width, height))
        editor.queryEditableText().setTextContents(text)
        # The editor hands the text to the grid at once; moving the focus on closes it.
        act(self.park, "SetFocus")
        wait_for_value(where, lambda: self.cell(row, column).name, text)

    def paste_at(self, row, column):
        """Clicks the cell, as a pointer user would, and presses Ctrl+V in its editor."""
        where = f"{self.name} cell ({row + 1}, {column + 1})"
        x, y, width, height = extents(self.cell(row, column))
        self.focus.gained.clear()
        pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_B1C)
        wait_for(f"an editor to take the focus over {where}",
                 lambda: self.focus.focused_text_over(x, y, width, height))
        pyatspi.Registry.generateKeyboardEvent(CONTROL_KEYCODE, None, pyatspi.KEY_PRESS)
        pyatspi.Registry.generateKeyboardEvent(ord("v"), None, pyatspi.KEY_SYM)
        pyatspi.Registry.generateKeyboardEvent(CONTROL_KEYCODE, None, pyatspi.KEY_RELEASE)

    def check_drawing(self, screenshot):
        """Every cell and header as drawn on screen; the selected cell, drawn in the
        selection colours, is left out."""
        columns, rows = self.headers()
        table = self.table()
        for c, text in enumerate(columns):
            check_cell_drawing(screenshot, f"{self.name} column header {c + 1}",
                               extents(table.getColumnHeader(c)), text)
        for r, text in enumerate(rows):
            check_cell_drawing(screenshot, f"{self.name} row header {r + 1}",
                               extents(table.getRowHeader(r)), text)
        for r in range(len(rows)):
            for c in range(len(columns)):
                cell = self.cell(r, c)
                if pyatspi.STATE_SELECTED not in states(cell):
                    check_cell_drawing(screenshot, f"{self.name} cell ({r + 1}, {c + 1})",
                                       extents(cell), cell.name)

    def fill(self, matrix):
        """Types every non-empty cell off the diagonal, which ОК has already set."""
        for r, row in enumerate(matrix):
            for c, text in enumerate(row):
                if r != c and text:
                    self.type_into(r, c, text)


def symmetric_matrix(n, diagonal, entries):
    matrix = [[diagonal if r == c else "" for c in range(n)] for r in range(n)]
    for i, j, text in entries:
        matrix[i - 1][j - 1] = matrix[j - 1][i - 1] = text
    return matrix


def find_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def error_box(app):
    for child in app:
        if child is not None and child.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
            return child
    return None


class Session:
    """One running dualcut and what an assistive technology has found in it. Each step
    method continues from the state the previous one left."""

    def __init__(self, binary):
        self.focus = FocusTracker()
        # Nothing the program writes to standard error is expected in normal use.
        self.errors = tempfile.TemporaryFile()
        self.program = subprocess.Popen([binary], stderr=self.errors)

    def close(self):
        self.program.terminate()
        try:
            self.program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()

    def error_output(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace").splitlines()

    def alive(self):
        if self.program.poll() is not None:
            raise Failure(f"dualcut exited with code {self.program.returncode}")
        return True

    def results(self):
        return tuple(text_of(field) for field in (self.d, self.c, self.p_result))

    def show_page(self, tab, grid):
        act(tab, "Press")
        wait_for(f"{grid.name} to show",
                 lambda: pyatspi.STATE_SHOWING in states(grid.cell(0, 1)))

    def window_exposes_its_controls(self):
        app = wait_for("dualcut on the accessibility bus",
                       lambda: self.alive() and find_app(self.program.pid))
        wait_for("the window's controls", lambda: find_all(app, pyatspi.ROLE_TEXT, "N="))
        self.app = app
        self.n, self.p, self.d, self.c, self.p_result = (
            find_one(app, pyatspi.ROLE_TEXT, name) for name in ("N=", "p=", "D=", "С=", "Р="))
        self.ok = find_one(app, pyatspi.ROLE_PUSH_BUTTON, "ОК")
        self.calculate = find_one(app, pyatspi.ROLE_PUSH_BUTTON, "Вычислить")
        self.adjacency_tab = find_one(app, pyatspi.ROLE_PAGE_TAB, ADJACENCY)
        self.weights_tab = find_one(app, pyatspi.ROLE_PAGE_TAB, WEIGHTS)
        self.adjacency = Grid(app, ADJACENCY, self.focus, park=self.p)
        self.weights = Grid(app, WEIGHTS, self.focus, park=self.p)
        if pyatspi.STATE_SENSITIVE in states(self.calculate):
            raise Failure("Вычислить is offered before the grids are set up")
        # No window manager activates the window, so it is clicked as a pointer user would;
        # and Qt learns of our focus listener asynchronously. Both are retried until a
        # moved focus is reported.
        heading = find_one(app, pyatspi.ROLE_LABEL, "Данные по двойственному графу NxN")
        for attempt in range(40):
            x, y, width, height = extents(heading)
            pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2,
                                                pyatspi.MOUSE_B1C)
            act((self.n, self.p)[attempt % 2], "SetFocus")
            try:
                wait_for("a focus change", lambda: self.focus.gained, timeout=0.5)
                return
            except Failure:
                continue
        raise Failure("moving the focus is never reported")

    def ok_sizes_both_grids(self):
        type_text(self.n, str(N))
        act(self.ok, "Press")
        numbers = [str(i) for i in range(1, N + 1)]
        for grid in (self.adjacency, self.weights):
            wait_for_value(f"{grid.name} size", grid.size, (N, N))
            wait_for_value(f"{grid.name} headers", grid.headers, (numbers, numbers))
            wait_for_value(f"{grid.name} cells", grid.texts, symmetric_matrix(N, "0", []))
        if pyatspi.STATE_SENSITIVE in states(self.calculate):
            raise Failure("Вычислить became available without p")

    def ok_with_p_enables_calculate(self):
        type_text(self.p, "0.1")
        act(self.ok, "Press")
        wait_for("Вычислить to become available",
                 lambda: {pyatspi.STATE_SENSITIVE, pyatspi.STATE_ENABLED}
                 <= states(self.calculate))

    def cells_take_typed_text(self):
        adjacency = symmetric_matrix(N, "0", [(i, j, "1") for i, j, _ in CYCLE_EDGES])
        weights = symmetric_matrix(N, "0", CYCLE_EDGES)
        self.adjacency.fill(adjacency)
        self.show_page(self.weights_tab, self.weights)
        self.weights.fill(weights)
        # Both grids whole: every edit landed in its own cell and nowhere else.
        wait_for_value(f"{ADJACENCY} cells", self.adjacency.texts, adjacency)
        wait_for_value(f"{WEIGHTS} cells", self.weights.texts, weights)

    def cells_show_their_texts(self):
        check_until_drawn(self.weights)
        self.show_page(self.adjacency_tab, self.adjacency)
        check_until_drawn(self.adjacency)

    def calculate_shows_results(self):
        act(self.calculate, "Press")
        wait_for_value("D, C, P", self.results, CYCLE_RESULTS)

    def bad_cell_is_reported_in_an_error_box(self):
        self.show_page(self.adjacency_tab, self.adjacency)
        self.adjacency.type_into(0, 1, "x")
        act(self.calculate, "Press")
        box = wait_for("an error box", lambda: error_box(self.app))
        if box.name != "dualcut":
            raise Failure(f"error box titled {box.name!r}")
        labels = [child.name for child in box
                  if child.getRole() == pyatspi.ROLE_LABEL and child.name]
        if labels != ["'x' is not a valid integer value."]:
            raise Failure(f"error box says {labels!r}")
        buttons = pyatspi.findAllDescendants(
            box, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if [button.name for button in buttons] != ["OK"]:
            raise Failure(f"error box offers {[button.name for button in buttons]!r}")
        act(buttons[0], "Press")
        wait_for("the error box to close", lambda: error_box(self.app) is None)

    def window_calculates_again_after_the_box(self):
        self.adjacency.type_into(0, 1, "1")
        for field in (self.d, self.c, self.p_result):
            type_text(field, "")
        act(self.calculate, "Press")
        wait_for_value("D, C, P", self.results, CYCLE_RESULTS)

    def blocks_pasted_from_the_clipboard_are_calculated(self):
        type_text(self.n, "3")
        act(self.ok, "Press")
        wait_for_value(f"{ADJACENCY} size", self.adjacency.size, (3, 3))
        # xclip keeps serving the clipboard from the background until the window takes it.
        subprocess.run(["xclip", "-selection", "clipboard"], input=TRIANGLE.encode(),
                       stderr=subprocess.DEVNULL, check=True)
        triangle = [["0", "1", "1"], ["1", "0", "1"], ["1", "1", "0"]]
        for tab, grid in ((self.adjacency_tab, self.adjacency),
                          (self.weights_tab, self.weights)):
            self.show_page(tab, grid)
            grid.paste_at(0, 0)
            wait_for_value(f"{grid.name} cells", grid.texts, triangle)
        act(self.calculate, "Press")
        wait_for_value("D, C, P", self.results, ("3", "1", "0.001"))

    def drag(self, grid, start, end):
        """Presses the mouse on one cell, moves it to another and lets go."""
        (x0, y0), (x1, y1) = centre(grid.cell(*start)), centre(grid.cell(*end))
        xdotool("mousemove", x0, y0, "mousedown", "1", "sleep", "0.1",
                "mousemove", (x0 + x1) // 2, (y0 + y1) // 2, "sleep", "0.1",
                "mousemove", x1, y1, "sleep", "0.1", "mouseup", "1")

    def click_cell(self, grid, row, column):
        x, y, width, height = extents(grid.cell(row, column))
        self.focus.gained.clear()
        pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_B1C)
        return wait_for(f"an editor over {grid.name} cell ({row + 1}, {column + 1})",
                        lambda: self.focus.focused_text_over(x, y, width, height))

    def block_edits_reach_every_cell(self):
        """The editor stands open where a selection ended; Delete and a paste must still
        reach that cell, and one undo brings the whole block back."""
        grid = self.adjacency
        self.show_page(self.adjacency_tab, grid)
        triangle = [["0", "1", "1"], ["1", "0", "1"], ["1", "1", "0"]]
        self.click_cell(grid, 2, 0)
        self.drag(grid, (0, 1), (1, 2))
        xdotool("key", "Delete")
        cleared = [["0", "", ""], ["1", "", ""], ["1", "1", "0"]]
        wait_for_value(f"{grid.name} cells after Delete", grid.texts, cleared)
        self.click_cell(grid, 2, 2)
        wait_for_value(f"{grid.name} cells after leaving the block", grid.texts, cleared)
        xdotool("key", "ctrl+z")
        wait_for_value(f"{grid.name} cells after one undo", grid.texts, triangle)

        self.click_cell(grid, 0, 2)
        xdotool("key", "shift+Down")
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"7\n8\n",
                       stderr=subprocess.DEVNULL, check=True)
        xdotool("key", "ctrl+v")
        pasted = [["0", "1", "7"], ["1", "0", "8"], ["1", "1", "0"]]
        wait_for_value(f"{grid.name} cells after the paste", grid.texts, pasted)
        self.click_cell(grid, 2, 0)
        wait_for_value(f"{grid.name} cells after leaving the block", grid.texts, pasted)
        xdotool("key", "ctrl+z")
        wait_for_value(f"{grid.name} cells after one undo", grid.texts, triangle)

    def page_keys_as_x_delivers_them(self):
        """X turns Ctrl+Shift+Tab into Ctrl+Shift+ISO_Left_Tab. From inside the weights grid
        it turns back to the adjacency grid; from inside the adjacency grid it leaves the
        grids for the previous control, as Ctrl+Tab from the weights grid leaves for the next."""
        self.show_page(self.adjacency_tab, self.adjacency)
        self.click_cell(self.adjacency, 1, 1)
        xdotool("key", "ctrl+shift+Tab")
        wait_for("Р= to take the focus",
                 lambda: pyatspi.STATE_FOCUSED in states(self.p_result))

        self.show_page(self.weights_tab, self.weights)
        self.click_cell(self.weights, 1, 1)
        self.focus.gained.clear()
        xdotool("key", "ctrl+shift+Tab")
        wait_for("the adjacency page in front",
                 lambda: pyatspi.STATE_SHOWING in states(self.adjacency.cell(0, 1)))
        wait_for("an editor in the adjacency grid to take the focus",
                 lambda: self.focus.focused_text_over(*extents(self.adjacency.obj)))
        xdotool("key", "ctrl+Tab")
        wait_for("the weights page in front",
                 lambda: pyatspi.STATE_SHOWING in states(self.weights.cell(0, 1)))
        xdotool("key", "ctrl+Tab")
        wait_for("ОК to take the focus", lambda: pyatspi.STATE_FOCUSED in states(self.ok))

    def f9_calculates(self):
        for field in (self.d, self.c, self.p_result):
            type_text(field, "")
        self.click_cell(self.adjacency, 2, 0)
        xdotool("key", "F9")
        wait_for_value("D, C, P", self.results, ("3", "1", "0.001"))

    STEPS = [
        ("window exposes its controls by role and name", window_exposes_its_controls),
        ("ОК sizes and numbers both grids, Вычислить stays off without p",
         ok_sizes_both_grids),
        ("ОК with p turns Вычислить on", ok_with_p_enables_calculate),
        ("grid cells take text through the in-place editor", cells_take_typed_text),
        ("every cell shows its text from its left edge on screen", cells_show_their_texts),
        ("Вычислить shows D, C and P for the weighted 5-cycle", calculate_shows_results),
        ("a bad cell is reported in an error box that OK closes",
         bad_cell_is_reported_in_an_error_box),
        ("the window calculates again after the error box",
         window_calculates_again_after_the_box),
        ("blocks pasted from the clipboard with Ctrl+V are calculated",
         blocks_pasted_from_the_clipboard_are_calculated),
        ("Delete and a paste reach every cell of a block however it was selected",
         block_edits_reach_every_cell),
        ("Ctrl+Shift+Tab and Ctrl+Tab as X delivers them", page_keys_as_x_delivers_them),
        ("F9 calculates from inside a grid", f9_calculates),
    ]


def run(binary):
    session = Session(binary)
    try:
        for title, step in Session.STEPS:
            try:
                session.alive()
                step(session)
                session.alive()
            except Failure as failure:
                print(f"not ok - {title}: {failure}", flush=True)
                return 1
            except GLib.GError as error:  # a call on an object that went away
                print(f"not ok - {title}: AT-SPI: {error.message}", flush=True)
                return 1
            print(f"ok - {title}", flush=True)
    finally:
        session.close()
    errors = session.error_output()
    if errors:
        print("not ok - the program writes nothing to standard error: it wrote", flush=True)
        for line in errors:
            print(f"    {line}", flush=True)
        return 1
    print("ok - the program writes nothing to standard error", flush=True)
    return 0


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    # The runner's time limit sends SIGTERM: leave through the cleanup that ends the program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(124))
    return run(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
