#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in headless Chromium, driven through python3-selenium.

Serves the built page on 127.0.0.1, types the keys of whole sessions into the
canvas and compares what the page shows and keeps with what the headless
program shows and writes after the same keys: the canvas's pixels against the
headless screenshots (text screens and plot screens), the files of drive C:
kept in the browser's storage across a reload against the headless run's
files, the PNG downloads against velmora-view's PNGs and the headless
print-out. Then the faults a browser brings, each on an origin of its own,
each compared with the headless program: two tabs saving on one drive (both
pictures and both names kept, a tab that cannot have the drive told so and
shown the program's disk error, tabs that cannot take turns saying so), a
full storage (the disk error, the program
going on, nothing kept), a browser that blocks storage (the program runs and
saves, the page says once that nothing is kept), a velmora.wasm the server
does not have (a plain message), the loading note, the keys kept on the screen after a click
beside it, and the 4:3 PNG of a 640 x 200 picture. Checks that no request
leaves 127.0.0.1 and prints the time to the first screen and the time of the
default drawing (figures, never limits).

Exit codes: 0 all checks hold, 1 a check fails, 77 skipped (Chromium, its
driver or selenium missing), with the reason on standard output.
"""

import argparse
import base64
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import png_pixels  # noqa: E402  (the tests' one PNG decoder)
from browser import SKIP, QuietHandler, serve, start_browser  # noqa: E402


try:
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError as error:
    print(f"SKIP: python3-selenium is not installed ({error})")
    sys.exit(SKIP)

# Key script names and the keys selenium types for them.
NAMED_KEYS = {"Enter": Keys.ENTER, "Esc": Keys.ESCAPE, "Backspace": Keys.BACKSPACE,
              "F2": Keys.F2}
MODIFIER_KEYS = {"Alt": Keys.ALT, "Ctrl": Keys.CONTROL, "Shift": Keys.SHIFT}

# One session: the keys from the title to the end, with the screens to
# compare after some of them (the name of the screenshot taken there).
# Title key; both coefficients kept and confirmed; graphic options,
# resolution menu, the MCGA emulation (640 x 480); the neighbourhood of
# (0, 0) with radius 5, confirmed; the plot; completed with the row sweep;
# saved with the default answers; printed; left; the end.
FIRST_SESSION = [
    (None, "title"),
    ("x", "coefficients"),
    ("{Enter}", None),
    ("{Enter}", "confirm"),
    ("S", "options"),
    ("4", "graphic-options"),
    ("1", "resolutions"),
    ("2", None),
    ("2", "neighbourhood"),
    ("{Enter}", None),
    ("{Enter}", None),
    ("{Enter}", "radius-confirm"),
    ("S", "plot"),
    ("4", "completed"),
    ("2", "save-drive"),
    ("{Enter}", None),
    ("{Enter}", None),
    ("{Enter}", "saved"),
    ("3", "printed"),
    ("1", "options-again"),
    ("{Esc}", None),
]

# After the reload: a digit typed and erased, the coefficients kept; Alt+1 in
# the options menu, which is not 1 and changes nothing; the same way to the
# plot; one more save with the default answers (F2), which takes the next
# default name; a save named with an accented letter; the end with 6.
SECOND_SESSION = [
    (None, "title"),
    ("x", None),
    ("7", "digit-typed"),
    ("{Backspace}", "digit-erased"),
    ("{Enter}", None),
    ("{Enter}", None),
    ("S", None),
    ("{Alt+1}", "options-after-alt-1"),
    ("4", None),
    ("1", None),
    ("2", None),
    ("2", None),
    ("{Enter}", None),
    ("{Enter}", None),
    ("{Enter}", None),
    ("S", "plot"),
    ("{F2}", None),
    ("{Enter}", None),
    ("{Enter}", None),
    ("{Enter}", "saved"),
    ("{F2}", None),
    ("{Enter}", None),
    ("c", None),
    ("i", None),
    ("t", None),
    ("t", None),
    ("à", "name-typed"),
    ("{Enter}", None),
    ("{Enter}", "saved-named"),
    ("1", None),
    ("6", None),
]

# Two tabs of one drive: the first tab saves in the MCGA emulation as the
# first session does, then leaves; the second draws in CGA 640 x 200
# (resolution entry 1) and saves with the default answers while the first
# saves: it must take the next default name and add its line to the names
# list the first tab wrote, as the headless program does when the two
# sessions run one after the other on one folder.
TAB_SESSION = FIRST_SESSION[:18] + [("1", "options-again"), ("{Esc}", None)]
CGA_TAB_SESSION = TAB_SESSION[:7] + [("1", None)] + TAB_SESSION[8:]
# The key of the sessions above that answers the name question (with the default name).
NAME_ANSWER = 16

# A save that cannot be written (the drive kept busy by another tab, or a
# full storage): the program's write error after the name question, then,
# after a key, the plot screen again, and the program goes on to its end.
FAILED_SAVE_SESSION = FIRST_SESSION[:15] + [
    ("{Enter}", None),
    ("{Enter}", "write-error"),
    ("x", "after-error"),
    ("1", "options-again"),
    ("{Esc}", None),
]

FAILURES = []


def fail(message):
    FAILURES.append(message)
    print(f"FAIL: {message}")


# ---------------------------------------------------------------- pictures


def read_png(data):
    """PNG bytes of an opaque picture -> (width, height, RGB bytes)."""
    width, height, rows = png_pixels.decode_data(data, opaque=True)
    return width, height, bytes(value for row in rows for pixel in row for value in pixel)


def read_png_file(path):
    with open(path, "rb") as file:
        return read_png(file.read())


def describe_difference(what, got, want, cell=None):
    """None when the pictures are equal, else one line about how they differ."""
    (gw, gh, gp), (ww, wh, wp) = got, want
    if (gw, gh) != (ww, wh):
        return f"{what}: {gw}x{gh} pixels, expected {ww}x{wh}"
    if gp == wp:
        return None
    differing = [i // 3 for i in range(0, len(gp), 3) if gp[i : i + 3] != wp[i : i + 3]]
    x, y = differing[0] % gw, differing[0] // gw
    return f"{what}: {len(differing)} pixels differ, the first at ({x}, {y})"


def cursor_cell_only(got, want, col, row):
    """Whether the pictures differ only in scan lines 13-14 of text cell (col, row)."""
    width = got[0]
    for i in range(0, len(got[2]), 3):
        if got[2][i : i + 3] == want[2][i : i + 3]:
            continue
        x, y = (i // 3) % width, (i // 3) // width
        if not ((col - 1) * 8 <= x < col * 8 and (row - 1) * 16 + 13 <= y <= (row - 1) * 16 + 14):
            return False
    return True


# ---------------------------------------------------------------- the headless program


def key_script(session, reference_dir):
    """The session as a key script with a {shot:} and a {text:} at every screen to compare."""
    script = ""
    for key, shot in session:
        if key is not None:
            script += key
        if shot:
            script += "{shot:%s/%s.png}{text:%s/%s.txt}" % (reference_dir, shot, reference_dir, shot)
    return script


def run_headless(velmora, session, work_dir, reference_dir, exit_code=0):
    """Runs the session headless in work_dir; `exit_code` is the one it must end with
    (3 after a save that failed)."""
    os.makedirs(reference_dir, exist_ok=True)
    result = subprocess.run(
        [velmora, "--headless", "--keys", key_script(session, reference_dir), "--screenshot",
         os.path.join(reference_dir, "end.png"), "--text-dump", os.path.join(reference_dir, "end.txt")],
        cwd=work_dir, capture_output=True, text=True, timeout=120)
    if result.returncode != exit_code:
        raise RuntimeError(f"headless velmora exit code {result.returncode}: {result.stderr}")


def text_cursor(dump_path):
    """(col, row) of the visible text cursor in the dump, or None."""
    with open(dump_path, encoding="utf-8") as file:
        last = file.read().splitlines()[-1].split()
    if last[0] == "cursor" and last[3] == "visible":
        return int(last[1]), int(last[2])
    return None


# ---------------------------------------------------------------- the page


class HoldingHandler(QuietHandler):
    """Serves velmora.wasm only once the server's `wasm_allowed` event is set."""

    def do_GET(self):
        if self.path.endswith("/velmora.wasm"):
            self.server.wasm_allowed.wait(60)
        super().do_GET()


def wait_until(driver, condition_js, what, timeout_s=60):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        value = driver.execute_script(condition_js)
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError(f"the page did not get to: {what}")


CANVAS_PIXELS_JS = """
const canvas = document.getElementById('screen');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
"""


def canvas_picture(driver):
    width, height, text = driver.execute_script(CANVAS_PIXELS_JS)
    pixels = bytearray(base64.b64decode(text))
    del pixels[3::4]
    return width, height, bytes(pixels)


def compare_screen(driver, name, reference_dir, blinking=True):
    """The canvas shows the headless screenshot `name`: in a text screen with a
    visible cursor, in the blink phase without it, and the other phase differs
    only in the cursor's cell. At the end nothing blinks any more."""
    want = read_png_file(os.path.join(reference_dir, name + ".png"))
    cursor = text_cursor(os.path.join(reference_dir, name + ".txt")) if blinking else None
    seen_equal = seen_cursor = False
    problem = None
    # Both blink phases of the cursor (267 ms each) show up well within this
    # bound; the pauses between the samples vary, so that a slow machine's
    # samples cannot all fall into the same phase.
    deadline = time.monotonic() + (10.0 if cursor else 0.0)
    pauses = random.Random(name)
    while True:
        got = canvas_picture(driver)
        problem = describe_difference(f"screen '{name}'", got, want)
        if problem is None:
            seen_equal = True
        elif cursor and got[:2] == want[:2] and cursor_cell_only(got, want, *cursor):
            seen_cursor = True
        else:
            break
        if time.monotonic() >= deadline or (seen_equal and (seen_cursor or not cursor)):
            break
        time.sleep(pauses.uniform(0.02, 0.2))
    if not seen_equal:
        fail(problem or f"screen '{name}': only ever shown with the cursor")
    elif cursor and not seen_cursor:
        fail(f"screen '{name}': the cursor at {cursor} does not blink")
    else:
        print(f"ok: screen '{name}' is the headless screenshot" +
              (" (cursor blinking)" if cursor else ""))


def type_key(driver, key):
    """Types one key into the canvas and waits until the program waits for the next one."""
    waits = driver.execute_script("return velmoraPage.waits")
    actions = ActionChains(driver)
    name = key[1:-1] if key.startswith("{") else None
    if name and "+" in name:
        modifier, name = name.split("+", 1)
        actions.key_down(MODIFIER_KEYS[modifier])
        actions.send_keys(NAMED_KEYS.get(name, name.lower()))
        actions.key_up(MODIFIER_KEYS[modifier])
    else:
        actions.send_keys(NAMED_KEYS[name] if name else key)
    actions.perform()
    wait_until(driver, f"return velmoraPage.waits > {waits} || velmoraPage.state !== 'running'",
               f"the key {key} read")


def play(driver, session, reference_dir):
    for key, shot in session:
        if key is not None:
            type_key(driver, key)
        if shot:
            compare_screen(driver, shot, reference_dir)


def load_page(driver, url):
    driver.get(url)
    wait_until(driver, "return window.velmoraPage && velmoraPage.firstScreenMs !== null && "
               "velmoraPage.waits > 0", "the first screen")
    driver.find_element(By.ID, "screen").click()
    return driver.execute_script("return velmoraPage.firstScreenMs")


KEPT_FILE_JS = """
const bytes = FS.readFile('/velmora/' + arguments[0]);
let text = '';
for (let i = 0; i < bytes.length; i += 0x8000)
  text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
return btoa(text);
"""


def kept_file(driver, name):
    return base64.b64decode(driver.execute_script(KEPT_FILE_JS, name))


def read_file(path):
    with open(path, "rb") as file:
        return file.read()


def view_png(velmora_view, picture_path, png_path):
    result = subprocess.run([velmora_view, picture_path, "-o", png_path], capture_output=True,
                            text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"velmora-view {picture_path}: {result.stderr}")
    return read_png_file(png_path)


def compare_files(driver, velmora_view, work_dir, scratch_dir, what):
    """The files of C: kept in the browser are those of the headless run: the
    counter and the names list byte for byte, pictures as the same pixels."""
    want = sorted(name for name in os.listdir(work_dir) if not name.startswith("print-"))
    kept = sorted(entry.split(":")[0] for entry in
                  driver.execute_script("return velmoraPage.keptFiles"))
    if kept != want:
        fail(f"{what}: the browser keeps {kept}, the headless run wrote {want}")
        return
    listed = sorted(item.get_attribute("data-name") for item in
                    driver.find_elements(By.CSS_SELECTOR, "#files li"))
    if listed != want:
        fail(f"{what}: the page lists {listed}, expected {want}")
    for name in want:
        got = kept_file(driver, name)
        if name.lower().endswith((".fil", ".nm")):
            if got != read_file(os.path.join(work_dir, name)):
                fail(f"{what}: {name} differs from the headless run's")
            continue
        kept_path = os.path.join(scratch_dir, name)
        with open(kept_path, "wb") as file:
            file.write(got)
        problem = describe_difference(
            f"{what}: picture {name}",
            view_png(velmora_view, kept_path, kept_path + ".png"),
            view_png(velmora_view, os.path.join(work_dir, name),
                     os.path.join(scratch_dir, "headless-" + name + ".png")))
        if problem:
            fail(problem)
    print(f"ok: {what}: the browser keeps {', '.join(want)} as the headless run wrote them")


def wait_for_download(download_dir, name, timeout_s=30):
    path = os.path.join(download_dir, name)
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            return path
        time.sleep(0.05)
    raise RuntimeError(f"no download {name}")


def check_downloads(driver, velmora_view, work_dir, scratch_dir, download_dir):
    """The PNG link of the saved picture downloads velmora-view's PNG of it;
    the print-out link downloads the headless print-out's pixels."""
    wait_until(driver, "return document.querySelector('#files li[data-name=\"0.b25\"] a.png[href]')",
               "the PNG link of 0.b25")
    driver.find_element(By.CSS_SELECTOR, '#files li[data-name="0.b25"] a.png').click()
    downloaded = read_png_file(wait_for_download(download_dir, "0.b25.png"))
    want = view_png(velmora_view, os.path.join(work_dir, "0.b25"),
                    os.path.join(scratch_dir, "view-0.b25.png"))
    problem = describe_difference("PNG download of 0.b25", downloaded, want)
    if problem:
        fail(problem)
    else:
        print("ok: the PNG download of 0.b25 is velmora-view's picture of it")

    driver.find_element(By.CSS_SELECTOR, '#prints li[data-name="print-0001.png"] a').click()
    printed = read_png_file(wait_for_download(download_dir, "print-0001.png"))
    problem = describe_difference("print-out download", printed,
                                  read_png_file(os.path.join(work_dir, "print-0001.png")))
    if problem:
        fail(problem)
    else:
        print("ok: the print-out download is the headless print-0001.png")


def check_requests(driver, port):
    """Every request the browser made went to the page's server on 127.0.0.1."""
    own = f"http://127.0.0.1:{port}/"
    counted = 0
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] != "Network.requestWillBeSent":
            continue
        url = message["params"]["request"]["url"]
        if url.split(":")[0] in ("http", "https", "ws", "wss", "ftp"):
            counted += 1
            if not url.startswith(own):
                fail(f"a request left 127.0.0.1: {url}")
    return counted


def drawing_ms(driver):
    """Milliseconds from the last key typed to the program's next wait for a key."""
    return driver.execute_script("return velmoraPage.lastWaitMs - velmoraPage.lastKeyMs")


# ---------------------------------------------------------------- faults of the browser


def scaled_to_four_by_three(picture):
    """The picture as a 4:3 screen shows it: its width kept, its height 3/4 of
    the width, each row the picture's row under the middle of that row."""
    width, height, pixels = picture
    new_height = round(width * 3 / 4)
    rows = [pixels[y * width * 3 : (y + 1) * width * 3] for y in range(height)]
    return width, new_height, b"".join(rows[(2 * y + 1) * height // (2 * new_height)]
                                       for y in range(new_height))


def check_four_by_three_download(driver, velmora_view, work_dir, scratch_dir, download_dir, name):
    """A picture whose pixels are not square on the screen is offered as saved
    and as the screen shows it."""
    wait_until(driver, "return document.querySelector("
               f"'#files li[data-name=\"{name}\"] a.png43[href]')", f"the PNG 4:3 link of {name}")
    driver.find_element(By.CSS_SELECTOR, f'#files li[data-name="{name}"] a.png43').click()
    downloaded = read_png_file(wait_for_download(download_dir, name + ".4x3.png"))
    saved = view_png(velmora_view, os.path.join(work_dir, name),
                     os.path.join(scratch_dir, "view-" + name + ".png"))
    problem = describe_difference(f"PNG 4:3 download of {name}", downloaded,
                                  scaled_to_four_by_three(saved))
    if problem:
        fail(problem)
    else:
        print(f"ok: the PNG 4:3 download of the {saved[0]}x{saved[1]} picture {name} is "
              f"velmora-view's picture at {downloaded[0]}x{downloaded[1]}")


def wait_for_first_screen(driver, url):
    driver.get(url)
    wait_until(driver, "return window.velmoraPage && velmoraPage.firstScreenMs !== null && "
               "velmoraPage.waits > 0", "the first screen")


def check_keys_after_click_beside(driver):
    """Keys typed after a click on the panel beside the screen reach the
    program; while the screen has no focus, the page says to click it."""
    driver.execute_script("document.getElementById('screen').blur()")
    wait_until(driver, "return !document.getElementById('focus-hint').hidden",
               "the hint to click the screen")
    driver.find_element(By.ID, "about").click()
    focused = driver.execute_script(
        "return document.activeElement === document.getElementById('screen') && "
        "document.getElementById('focus-hint').hidden")
    if focused:
        print("ok: a click beside the screen keeps the keys on it (the hint shows only without focus)")
    else:
        fail("after a click on the panel the screen has no focus")


def last_note(driver):
    return driver.execute_script("return velmoraPage.notes[velmoraPage.notes.length - 1] || ''")


def check_note(driver, what, words):
    note = last_note(driver)
    if all(word in note for word in words):
        print(f"ok: {what}: the page says \"{note}\"")
    else:
        fail(f"{what}: the page's note is \"{note}\", which does not say {words}")


def failed_save_reference(velmora, scratch):
    """The headless screens of FAILED_SAVE_SESSION on a folder where the
    counter of default names cannot be written (a directory has its name)."""
    work_dir = os.path.join(scratch, "failed-save-c")
    os.makedirs(os.path.join(work_dir, "Default.NM"))
    reference_dir = os.path.join(scratch, "failed-save")
    run_headless(velmora, FAILED_SAVE_SESSION, work_dir, reference_dir, exit_code=3)
    return reference_dir


# A browser without BroadcastChannel: a tab hears nothing of the other's saves.
NO_BROADCAST_JS = "delete window.BroadcastChannel;"


def check_two_tabs(driver, args, scratch, download_dir, failed_ref):
    """Two tabs of the page on one drive, saving a picture each with the
    default answers at the same time, keep both pictures and both names, as
    the headless program does after both sessions in one folder. The first
    tab has no BroadcastChannel, so it hears nothing of the second tab's
    default name: only its own save brings its folder up to date. A third
    tab that hears of the second tab's save shows it without a reload. A
    tab that cannot have the drive because the other keeps it is told so
    and shows the program's write error, and nothing is lost."""
    work_dir = os.path.join(scratch, "two-tabs-c")
    os.makedirs(work_dir)
    first_ref = os.path.join(scratch, "tab-first")
    second_ref = os.path.join(scratch, "tab-second")
    run_headless(args.velmora, TAB_SESSION, work_dir, first_ref)
    run_headless(args.velmora, CGA_TAB_SESSION, work_dir, second_ref)
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_port}/"
    later = driver.current_window_handle
    try:
        # The tab that saves second gets its keys after a click on the panel.
        wait_for_first_screen(driver, url)
        check_keys_after_click_beside(driver)
        # A third tab only looks on.
        driver.switch_to.new_window("window")
        onlooker = driver.current_window_handle
        load_page(driver, url)
        driver.switch_to.new_window("window")
        sooner = driver.current_window_handle
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_BROADCAST_JS})
        load_page(driver, url)

        # The two saves overlap: both tabs get to the name question, the
        # first takes its default name, then the second, then the first
        # writes its picture and names list, then the second.
        for start, end in ((0, NAME_ANSWER), (NAME_ANSWER, NAME_ANSWER + 1),
                           (NAME_ANSWER + 1, None)):
            driver.switch_to.window(sooner)
            play(driver, TAB_SESSION[start:end], first_ref)
            driver.switch_to.window(later)
            play(driver, CGA_TAB_SESSION[start:end], second_ref)
        wait_until(driver, "return velmoraPage.state === 'ended'", "the end of the second tab")
        driver.switch_to.window(sooner)
        wait_until(driver, "return velmoraPage.state === 'ended'", "the end of the first tab")
        driver.switch_to.window(later)
        wait_until(driver, "return velmoraPage.keptFiles.length === 4", "four files kept")
        compare_files(driver, args.velmora_view, work_dir, scratch, "two tabs, in the second")
        driver.switch_to.window(onlooker)
        wait_until(driver, "return velmoraPage.keptFiles.length === 4",
                   "the third tab showing the second tab's save")
        compare_files(driver, args.velmora_view, work_dir, scratch,
                      "two tabs, in a third one told of the save")
        driver.switch_to.window(later)
        check_four_by_three_download(driver, args.velmora_view, work_dir, scratch, download_dir,
                                     "1.b14")

        # The first tab keeps the drive (as a tab does while it writes); the
        # second tab's save waits for it, gives up and says why.
        driver.switch_to.window(sooner)
        driver.execute_script(
            "navigator.locks.request('velmora drive /velmora', () => new Promise(letGo => "
            "{ window.letDriveGo = letGo; }));")
        wait_until(driver, "return window.letDriveGo !== undefined", "the drive kept by the first tab")
        driver.switch_to.window(later)
        driver.find_element(By.ID, "start-again").click()
        wait_until(driver, "return velmoraPage.state === 'running' && velmoraPage.waits > 0 && "
                   "document.getElementById('ended').hidden", "the second tab started again")
        play(driver, FAILED_SAVE_SESSION, failed_ref)
        check_note(driver, "a save while another tab keeps the drive", ["Another tab", "not save"])
        compare_files(driver, args.velmora_view, work_dir, scratch,
                      "two tabs, after the save that could not be made")
        driver.switch_to.window(sooner)
        driver.execute_script("window.letDriveGo()")
        load_page(driver, url)
        compare_files(driver, args.velmora_view, work_dir, scratch,
                      "two tabs, the first one reloaded")
    finally:
        for handle in driver.window_handles:
            if handle != later:
                driver.switch_to.window(handle)
                driver.close()
        driver.switch_to.window(later)
        server.shutdown()


# A browser without Web Locks, as for a page served over plain HTTP from
# another machine.
NO_LOCKS_JS = "delete Navigator.prototype.locks;"


def check_tabs_without_locks(driver, args):
    """Where the tabs cannot take turns on the drive, two tabs of the page
    each say so."""
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_port}/"
    first = driver.current_window_handle
    tabs = []
    try:
        for _ in range(2):
            driver.switch_to.new_window("window")
            tabs.append(driver.current_window_handle)
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_LOCKS_JS})
            load_page(driver, url)
        for number, tab in enumerate(tabs, 1):
            driver.switch_to.window(tab)
            wait_until(driver, "return velmoraPage.notes.length > 0", f"a note in tab {number}")
            check_note(driver, f"without Web Locks, tab {number}", ["cannot take turns"])
    finally:
        for tab in tabs:
            driver.switch_to.window(tab)
            driver.close()
        driver.switch_to.window(first)
        server.shutdown()


def check_full_storage(driver, args, scratch, failed_ref):
    """A save when the browser's storage for the page is full shows the
    program's write error, the program goes on, and nothing is kept."""
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_port}/"
    try:
        load_page(driver, url)
        # A quota of one byte, which the page's storage already exceeds (a
        # quota of 0 would lift the override).
        driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                               {"origin": url.rstrip("/"), "quotaSize": 1})
        play(driver, FAILED_SAVE_SESSION, failed_ref)
        wait_until(driver, "return velmoraPage.state === 'ended'", "the end after a full storage")
        check_note(driver, "a save on a full storage", ["full", "not saved"])
        kept = driver.execute_script("return velmoraPage.keptFiles")
        if kept:
            fail(f"a full storage keeps {kept}")
        else:
            print("ok: a full storage keeps nothing and the program went on to its end")
    finally:
        driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": url.rstrip("/")})
        server.shutdown()


# What a browser that blocks the page's storage does: IndexedDB refuses.
BLOCKED_STORAGE_JS = """
Object.defineProperty(window, 'indexedDB', {get() {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError');
}});
"""


def check_blocked_storage(driver, args, scratch):
    """With the storage blocked the program starts and saves as the headless
    one does, with no error on its screen; the page says once that nothing
    is kept, and keeps nothing."""
    work_dir = os.path.join(scratch, "blocked-c")
    os.makedirs(work_dir)
    reference_dir = os.path.join(scratch, "blocked")
    run_headless(args.velmora, TAB_SESSION, work_dir, reference_dir)
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_port}/"
    first = driver.current_window_handle
    driver.switch_to.new_window("window")
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": BLOCKED_STORAGE_JS})
        load_page(driver, url)
        play(driver, TAB_SESSION, reference_dir)
        wait_until(driver, "return velmoraPage.state === 'ended'", "the end without storage")
        notes = driver.execute_script("return velmoraPage.notes")
        if len(notes) != 1 or "keeps no files" not in notes[0]:
            fail(f"without storage the page's notes are {notes}, not one that says nothing is kept")
        else:
            print(f"ok: without storage the page says once \"{notes[0]}\"")
        listed = sorted(item.get_attribute("data-name") for item in
                        driver.find_elements(By.CSS_SELECTOR, "#files li"))
        kept = driver.execute_script("return velmoraPage.keptFiles")
        want = sorted(os.listdir(work_dir))
        if kept or listed != want:
            fail(f"without storage the page keeps {kept} and lists {listed}, expected none kept "
                 f"and {want} listed")
        else:
            print(f"ok: without storage the page lists {', '.join(listed)} and keeps nothing")
    finally:
        driver.close()
        driver.switch_to.window(first)
        server.shutdown()


def check_loading_note(driver, args):
    """While velmora.wasm is on its way the page says it is loading; the note
    goes when the first screen comes."""
    server = serve(args.site, HoldingHandler)
    server.wasm_allowed = threading.Event()
    try:
        driver.get(f"http://127.0.0.1:{server.server_port}/")
        wait_until(driver, "return window.velmoraPage !== undefined", "the page's script")
        loading = driver.find_element(By.ID, "loading")
        shown = loading.is_displayed() and "Loading" in loading.text
        state = driver.execute_script("return velmoraPage.state")
        server.wasm_allowed.set()
        wait_until(driver, "return velmoraPage.firstScreenMs !== null", "the first screen")
        if shown and state == "loading" and not loading.is_displayed():
            print("ok: the page says it is loading until the first screen")
        else:
            fail(f"the loading note: shown {shown} while the page was {state}, "
                 f"shown {loading.is_displayed()} after the first screen")
    finally:
        server.wasm_allowed.set()
        server.shutdown()


def check_missing_program(driver, args, scratch):
    """A site without velmora.wasm: the loading note gives way to a message
    that names the file and what the server answered."""
    site = os.path.join(scratch, "site-without-wasm")
    os.makedirs(site)
    for name in ("index.html", "velmora.js"):
        shutil.copy(os.path.join(args.site, name), site)
    server = serve(site)
    try:
        driver.get(f"http://127.0.0.1:{server.server_port}/")
        wait_until(driver, "return window.velmoraPage && velmoraPage.state === 'unloadable'",
                   "the page giving up without velmora.wasm")
        text = driver.find_element(By.ID, "loading").text
        if "velmora.wasm" in text and "404" in text:
            print(f"ok: without velmora.wasm the page says \"{text}\"")
        else:
            fail(f"without velmora.wasm the page says \"{text}\"")
    finally:
        server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--velmora", required=True)
    parser.add_argument("--velmora-view", required=True)
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="velmora-web-")
    work_dir = os.path.join(scratch, "c")
    download_dir = os.path.join(scratch, "downloads")
    for folder in (work_dir, download_dir):
        os.makedirs(folder)
    first_ref = os.path.join(scratch, "first")
    second_ref = os.path.join(scratch, "second")
    run_headless(args.velmora, FIRST_SESSION, work_dir, first_ref)
    first_files = os.path.join(scratch, "after-first")
    shutil.copytree(work_dir, first_files)
    run_headless(args.velmora, SECOND_SESSION, work_dir, second_ref)

    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_port}/"
    driver = start_browser(os.path.join(scratch, "profile"), download_dir)
    try:
        first_screen_ms = load_page(driver, url)
        play(driver, FIRST_SESSION[:13], first_ref)
        plot_ms = drawing_ms(driver)
        play(driver, FIRST_SESSION[13:14], first_ref)
        complete_ms = drawing_ms(driver)
        play(driver, FIRST_SESSION[14:], first_ref)
        wait_until(driver, "return velmoraPage.state === 'ended'", "the end of the program")
        compare_screen(driver, "end", first_ref, blinking=False)
        if not driver.find_element(By.ID, "start-again").is_displayed():
            fail("no start again button at the end")
        wait_until(driver, "return velmoraPage.keptFiles.length === 3", "three files kept")
        compare_files(driver, args.velmora_view, first_files, scratch, "after the first session")
        check_downloads(driver, args.velmora_view, first_files, scratch, download_dir)

        reload_screen_ms = load_page(driver, url)
        compare_files(driver, args.velmora_view, first_files, scratch, "after the reload")
        play(driver, SECOND_SESSION, second_ref)
        wait_until(driver, "return velmoraPage.state === 'ended'", "the end of the program")
        compare_screen(driver, "end", second_ref, blinking=False)
        wait_until(driver, "return velmoraPage.keptFiles.length === 5", "five files kept")
        compare_files(driver, args.velmora_view, work_dir, scratch, "after two more saves")

        driver.find_element(By.ID, "start-again").click()
        wait_until(driver, "return velmoraPage.state === 'running' && velmoraPage.waits > 0 && "
                   "document.getElementById('ended').hidden", "the program started again")
        compare_screen(driver, "title", first_ref)
        requests = check_requests(driver, server.server_port)

        failed_ref = failed_save_reference(args.velmora, scratch)
        check_two_tabs(driver, args, scratch, download_dir, failed_ref)
        check_tabs_without_locks(driver, args)
        check_full_storage(driver, args, scratch, failed_ref)
        check_blocked_storage(driver, args, scratch)
        check_loading_note(driver, args)
        check_missing_program(driver, args, scratch)

        print(f"ok: all {requests} requests went to 127.0.0.1:{server.server_port}")
        print(f"figure: first screen {first_screen_ms:.0f} ms after the start of the page "
              f"({reload_screen_ms:.0f} ms after the reload)")
        print(f"figure: the default drawing (MCGA 640x480) {plot_ms:.0f} ms from the key to the "
              f"plot, its completion {complete_ms:.0f} ms")
    except RuntimeError as error:
        fail(str(error))
    finally:
        driver.quit()
        server.shutdown()
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed; files in {scratch}")
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
