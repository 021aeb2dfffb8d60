#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The explorer page in headless Chromium, driven through python3-selenium.

Serves the built site on 127.0.0.1, types equations into the page and
compares its canvas, pixel for pixel, with `velmora-plot --size WxH
--region XMIN,XMAX,YMIN,YMAX --pixels` of the same equation, the region
worked out here exactly (Python's fractions) from the view in the URL and
the canvas size: a curve with an isolated point and one with a double line,
and a mistake, whose line under the box must be velmora-plot's own message
for it; the facts beside each figure must be the sentences of `velmora-plot
--region ... --describe` of its view. "Fit" must show every finite real
singular point and flex and every oval and isolated point of a few curves,
as velmora-plot's --report finds them (the start view for a curve with
none), and the SVG download must be the curve of the view: each point of
its paths next to a curve pixel of velmora-plot's figure of the view, each
curve pixel next to a path. Then a wheel turn and a drag, done as real input events, must
change the URL (the point under the pointer staying put through the zoom,
the plane following the drag) and the figure to velmora-plot's of the new
view; the URL opened in a new tab shows the same figure; the back button
brings the view before the drag back; and at a phone's 390x844 the page
does not scroll sideways, draws at device resolution and zooms in when two
fingers move apart; the PNG download is the canvas. Prints the time
from the page's load to its first figure and, with --measure, the sizes of
the files plain and gzipped, the first figure over a throttled link, the
times of 50 redraws after a zoom at 1280x800 and the memory after them
(figures, never limits).

Exit codes: 0 all checks hold, 1 a check fails, 77 skipped (Chromium, its
driver or selenium missing), with the reason on standard output.
"""

import argparse
import base64
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from fractions import Fraction
from xml.etree import ElementTree
from urllib.parse import quote, unquote
from urllib.request import urlopen

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import png_pixels  # noqa: E402  (the tests' one PNG decoder)
from browser import SKIP, QuietHandler, serve, start_browser  # noqa: E402


try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError as error:
    print(f"SKIP: python3-selenium is not installed ({error})")
    sys.exit(SKIP)

# The equations typed into the box, each with the view it is drawn in:
# a curve with an isolated point at the origin (the origin on a pixel
# column and row of the canvas or not, as its size falls), a cubic that is
# a double line and a line, a smooth cubic seen closely, and a node and a
# simple point 1e-30 across. The node's view is off centre by a part of a
# pixel: centred, its branches would pass through the corners of pixels,
# where the root on a line lies on the edge between two pixels and
# WebAssembly's long double (128 bits) and x86's (80 bits) may put it on
# different sides.
FIGURES = [
    ("isolated point", "y^2 = x^2(x - 1)", "0", "0", "2"),
    ("double line", "(y - x)^2 * (x + 2) = 0", "0.5", "-0.25", "3"),
    ("a close view", "x^3 + y^3 - 3xy = 0", "1.5", "1.5", "0.01"),
    ("a node at 1e-30", "y^2 = x^2(x + 1)", "3.3e-33", "-1.1e-33", "1e-30"),
    ("a point at 1e-30", "y^2 = x^3 - x", "1", "1e-30", "1e-30"),
]
# The curves that "Fit" is tried on: an oval and flexes near the origin; an
# oval with flexes twenty times as far; an isolated point; a loop (a
# node) and its flexes at infinity; an oval and flexes far from the origin;
# three lines (three nodes); a line, which has nothing to fit. Their
# starting view shows none of it.
FIT_CURVES = [
    "y^2 = x^3 - x",
    "y^2 = (x^2 - 1)(x - 20)",
    "x^3 + x^2 + y^2 = 0",
    "y^2 = x^2(x + 1)",
    "(y - 300)^2 = (x - 1000)^3 - 4(x - 1000)",
    "x y (x + y - 1) = 0",
    "y = 2x + 1",
]
# The components of the plane that Fit must show whole.
BOUNDED_KINDS = {"oval", "closed curve", "isolated point"}
# The views whose SVG download is checked.
SVG_VIEWS = [
    ("y^2 = x^2(x - 1)", "0", "0", "2"),
    ("(y - x)^2 * (x + 2) = 0", "0.5", "-0.25", "3"),
    ("y^2 = x^3 - x", "0.25", "0.1", "1.7"),
]
# Mistakes: what velmora-plot says of them is what the page must say.
MISTAKES = ["y^2 = x^^3", "y^2 = x^4 + 1", "x + z"]

FAILURES = []


def fail(message):
    FAILURES.append(message)
    print(f"FAIL: {message}")


# ---------------------------------------------------------------- the view


# The characters besides letters, digits and -_.~ that encodeURIComponent
# leaves as they are.
URI_COMPONENT_SAFE = "!*'()"


def fragment(equation, x, y, r):
    # Encoded as the page's encodeURIComponent encodes it.
    return f"#eq={quote(equation, safe=URI_COMPONENT_SAFE)}&c={x},{y}&r={r}"


def view_of(url):
    """The (equation, x, y, r) texts of a page URL's fragment."""
    fields = dict(part.split("=", 1) for part in url.split("#", 1)[1].split("&"))
    x, y = fields["c"].split(",")
    return unquote(fields["eq"]), x, y, fields["r"]


def exact_region(x, y, r, width, height):
    """The region of a view on a canvas of width x height pixels: square
    pixels of side 2r/(height-1), centred on (x, y)."""
    x, y, r = Fraction(x), Fraction(y), Fraction(r)
    half_width = r * (width - 1) / (height - 1)
    return x - half_width, x + half_width, y - r, y + r


def fraction_text(value):
    return str(value.numerator) if value.denominator == 1 else f"{value.numerator}/{value.denominator}"


def plot_reference(velmora_plot, equation, x, y, r, width, height, work_dir):
    region = ",".join(fraction_text(v) for v in exact_region(x, y, r, width, height))
    out = os.path.join(work_dir, "reference.png")
    subprocess.run([velmora_plot, "--size", f"{width}x{height}", "--region", region, "--pixels",
                    "-o", out, "--", equation], check=True)
    with open(out, "rb") as file:
        w, h, rows = png_pixels.decode_data(file.read(), opaque=True)
    return w, h, bytes(value for row in rows for pixel in row for value in pixel)


def region_text(x, y, r, width, height):
    return ",".join(fraction_text(v) for v in exact_region(x, y, r, width, height))


def plot_description(velmora_plot, equation, region):
    run = subprocess.run([velmora_plot, "--region", region, "--describe", "--", equation],
                         capture_output=True, text=True, check=True)
    return run.stdout.rstrip("\n").split("\n")


def plot_report(velmora_plot, equation, region):
    run = subprocess.run([velmora_plot, "--region", region, "--report", "--", equation],
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def plot_mistake(velmora_plot, equation):
    run = subprocess.run([velmora_plot, "--report", "--", equation], capture_output=True,
                         text=True)
    if run.returncode != 2:
        raise RuntimeError(f"velmora-plot takes {equation!r} (exit code {run.returncode})")
    return run.stderr.strip().removeprefix("velmora-plot: ")


# ---------------------------------------------------------------- the page


def wait_until(driver, condition_js, what, timeout_s=60):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        value = driver.execute_script(condition_js)
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError(f"the page did not get to: {what}")


# The canvas has finished drawing the view in the URL (or naming its mistake).
SETTLED_JS = """
const canvas = document.getElementById('canvas');
return canvas.dataset.drawn === location.hash && canvas.dataset.state !== 'drawing'
    ? canvas.dataset.state : null;
"""


def settle(driver, what):
    return wait_until(driver, SETTLED_JS, what)


CANVAS_PIXELS_JS = """
const canvas = document.getElementById('canvas');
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


def difference(got, want):
    """None when the pictures are equal, else one line about how they differ."""
    (gw, gh, gp), (ww, wh, wp) = got, want
    if (gw, gh) != (ww, wh):
        return f"{gw}x{gh} pixels, velmora-plot's {ww}x{wh}"
    wrong = [i // 3 for i in range(0, len(gp), 3) if gp[i:i + 3] != wp[i:i + 3]]
    if not wrong:
        return None
    first = wrong[0]
    return (f"{len(wrong)} pixels differ, the first at ({first % gw}, {first // gw}): "
            f"{tuple(gp[3 * first:3 * first + 3])} where velmora-plot has "
            f"{tuple(wp[3 * first:3 * first + 3])}")


def black_pixels(picture):
    _, _, pixels = picture
    return sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == b"\0\0\0")


def canvas_size(driver):
    return driver.execute_script(
        "const c = document.getElementById('canvas'); return [c.width, c.height];")


def check_description(driver, args, what):
    """The facts beside the figure are velmora-plot's --describe of its view."""
    wait_until(driver, "return document.getElementById('canvas').dataset.described"
               " === location.hash", f"the facts of {what}")
    equation, x, y, r = view_of(driver.current_url)
    width, height = canvas_size(driver)
    shown = driver.find_element(By.ID, "description").text.split("\n")
    want = plot_description(args.velmora_plot, equation, region_text(x, y, r, width, height))
    if shown != want:
        fail(f"the facts of {what} ({equation} at c={x},{y} r={r}) are {shown}, "
             f"velmora-plot --describe says {want}")


def check_figure(driver, args, work_dir, what):
    """The canvas shows velmora-plot's figure of the view in the URL."""
    settle(driver, f"the figure of {what}")
    got = canvas_picture(driver)
    equation, x, y, r = view_of(driver.current_url)
    want = plot_reference(args.velmora_plot, equation, x, y, r, got[0], got[1], work_dir)
    problem = difference(got, want)
    if problem:
        fail(f"{what} ({equation} at c={x},{y} r={r}): {problem}")
    return got


def type_equation(driver, equation):
    box = driver.find_element(By.ID, "equation")
    box.clear()
    box.send_keys(equation + Keys.ENTER)


def check_typed_figures(driver, args, work_dir):
    for what, equation, x, y, r in FIGURES:
        # The view first, then the equation typed into the box.
        driver.execute_script("location.hash = arguments[0]", fragment("x", x, y, r))
        settle(driver, "the view")
        type_equation(driver, equation)
        wait_until(driver, f"return decodeURIComponent(location.hash).includes({equation!r})",
                   f"the URL of {equation}")
        picture = check_figure(driver, args, work_dir, what)
        if black_pixels(picture) == 0:
            fail(f"{what}: the figure shows no curve")
        check_description(driver, args, what)


def fit_features(report):
    """The finite real singular points and flexes of a --report, and the
    points of its bounded components in the report's region."""
    study = report["study"]
    points = [(p["x"], p["y"]) for p in study["singular_points"] + study["flexes"]
              if not p["at_infinity"]]
    topology = study["region_topology"]
    vertices, edges = topology["graph"]["vertices"], topology["graph"]["edges"]
    bounded = [c for c in topology["components"] if c["kind"] in BOUNDED_KINDS]
    for component in bounded:
        points += [(vertices[v]["x"], vertices[v]["y"]) for v in component["vertices"]]
        points += [tuple(edges[e]["inside"]) for e in component["edges"]]
    return points, len(bounded)


def whole_bounded_components(report):
    """The bounded components that lie in the report's region whole."""
    topology = report["study"]["region_topology"]
    vertices = topology["graph"]["vertices"]
    return sum(1 for c in topology["components"] if c["kind"] in BOUNDED_KINDS
               and not any(vertices[v]["on_border"] for v in c["vertices"]))


def check_fit(driver, args):
    """Fit shows each curve's finite singular points, flexes and bounded
    components, or the start view when it has none."""
    width, height = canvas_size(driver)
    far = "-1000000,1000000,-1000000,1000000"
    for equation in FIT_CURVES:
        driver.execute_script("location.hash = arguments[0]", fragment(equation, "7", "-3", "0.01"))
        settle(driver, f"{equation} before Fit")
        before = driver.current_url
        driver.find_element(By.ID, "fit").click()
        deadline = time.monotonic() + 60
        while driver.current_url == before and time.monotonic() < deadline:
            time.sleep(0.05)
        if driver.current_url == before:
            fail(f"Fit of {equation} did not change the view")
            continue
        settle(driver, f"{equation} after Fit")
        _, x, y, r = view_of(driver.current_url)
        points, bounded = fit_features(plot_report(args.velmora_plot, equation, far))
        if not points:
            if (x, y, r) != ("0", "0", "5"):
                fail(f"Fit of {equation}, which has nothing to fit, went to c={x},{y} r={r}")
            continue
        x_min, x_max, y_min, y_max = exact_region(x, y, r, width, height)
        # The report's coordinates are rounded to 12 digits.
        outside = [p for p in points if not (x_min <= Fraction(p[0]) <= x_max
                                             and y_min <= Fraction(p[1]) <= y_max)]
        if outside:
            fail(f"Fit of {equation} (c={x},{y} r={r}) leaves out {outside}")
        shown = plot_report(args.velmora_plot, equation, region_text(x, y, r, width, height))
        if whole_bounded_components(shown) != bounded:
            fail(f"Fit of {equation} (c={x},{y} r={r}) shows {whole_bounded_components(shown)} "
                 f"of its {bounded} ovals and isolated points whole")


def check_mistakes(driver, args):
    for equation in MISTAKES:
        type_equation(driver, equation)
        wait_until(driver, f"return decodeURIComponent(location.hash).includes({equation!r})",
                   f"the URL of {equation}")
        if settle(driver, f"the mistake in {equation}") != "mistake":
            fail(f"{equation!r} was drawn, not named as a mistake")
            continue
        shown = driver.find_element(By.ID, "mistake").text.split("\n")
        want = plot_mistake(args.velmora_plot, equation)
        if shown[0] != want:
            fail(f"the page says {shown[0]!r} of {equation!r}, velmora-plot {want!r}")
        position = int(want.split(":")[0].split()[1])
        if len(shown) < 3 or shown[2].index("^") != position - 1:
            fail(f"the mark under {equation!r} is not at position {position}: {shown[1:]}")


def plane_at(view, width, height, column, row):
    """The point of the plane at a device pixel of the canvas, exactly."""
    _, x, y, r = view
    x_min, _, _, y_max = exact_region(x, y, r, width, height)
    s = 2 * Fraction(r) / (height - 1)
    return x_min + column * s, y_max - row * s


def canvas_box(driver):
    return driver.execute_script(
        "const b = document.getElementById('canvas').getBoundingClientRect();"
        "return [b.left, b.top, b.width, b.height];")


def mouse(driver, kind, x, y, **more):
    driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                           {"type": kind, "x": x, "y": y, "button": "none", **more})


# The views the wheel and the drag start from: one near the origin, and
# one 1e-30 across where the curve crosses the x axis.
GESTURE_VIEWS = [("0.25", "0.5", "2"), ("1", "0", "1e-30")]


def check_gestures(driver, args, work_dir, x, y, r):
    """A wheel turn and a drag, as real input events; returns the URLs of
    the views before and after the drag and the figure after it."""
    driver.execute_script("location.hash = arguments[0]", fragment("y^2 = x^3 - x", x, y, r))
    settle(driver, "the view before the wheel")
    before = view_of(driver.current_url)
    left, top, width_css, height_css = (Fraction(v) for v in canvas_box(driver))
    width, height = driver.execute_script(
        "const c = document.getElementById('canvas'); return [c.width, c.height];")
    # The pointer at a whole CSS pixel a third of the way in (input events
    # carry whole CSS pixels), over the device pixel position it covers
    # (pixel k spans k - 1/2 to k + 1/2).
    px, py = round(left + width_css / 3), round(top + height_css / 3)
    column = (px - left) * width / width_css - Fraction(1, 2)
    row = (py - top) * height / height_css - Fraction(1, 2)
    mouse(driver, "mouseMoved", px, py)
    mouse(driver, "mouseWheel", px, py, deltaX=0, deltaY=-200)
    wait_until(driver, "return location.hash !== arguments[0]", "the URL after the wheel")
    zoomed = view_of(driver.current_url)
    if not Fraction(zoomed[3]) < Fraction(before[3]):
        fail(f"the wheel turned towards the page did not zoom in: r {before[3]} -> {zoomed[3]}")
    was, now = (plane_at(v, width, height, column, row) for v in (before, zoomed))
    scale = 2 * Fraction(zoomed[3]) / (height - 1)
    if max(abs(was[0] - now[0]), abs(was[1] - now[1])) > scale / 100:
        fail(f"the point under the pointer moved in the zoom: {was} -> {now}")
    check_figure(driver, args, work_dir, "the view after a wheel zoom")
    check_description(driver, args, "the view after a wheel zoom")

    before_drag = driver.current_url
    start = plane_at(zoomed, width, height, column, row)
    dx, dy = 120, -45
    mouse(driver, "mousePressed", px, py, button="left", clickCount=1)
    for step in range(1, 7):
        mouse(driver, "mouseMoved", px + dx * step / 6, py + dy * step / 6, button="left",
              buttons=1)
    mouse(driver, "mouseReleased", px + dx, py + dy, button="left", clickCount=1)
    wait_until(driver, "return location.href !== arguments[0]", "the URL after the drag")
    settle(driver, "the view after the drag")
    dragged = view_of(driver.current_url)
    # The point that was under the pointer has followed it.
    end = plane_at(dragged, width, height, column + dx * width / width_css,
                   row + dy * height / height_css)
    if max(abs(start[0] - end[0]), abs(start[1] - end[1])) > scale:
        fail(f"the drag did not carry the plane with the pointer: {start} -> {end}")
    after_drag = check_figure(driver, args, work_dir, "the view after a drag")
    return before_drag, driver.current_url, after_drag


def check_download(driver, download_dir):
    """The PNG download is the figure on the canvas, pixel for pixel."""
    settle(driver, "the figure to download")
    shown = canvas_picture(driver)
    driver.find_element(By.ID, "png").click()
    path = os.path.join(download_dir, "cubic.png")
    deadline = time.monotonic() + 30
    while not os.path.isfile(path) and time.monotonic() < deadline:
        time.sleep(0.05)
    if not os.path.isfile(path):
        fail("the PNG download did not arrive")
        return
    time.sleep(0.2)
    with open(path, "rb") as file:
        w, h, rows = png_pixels.decode_data(file.read(), opaque=True)
    problem = difference((w, h, bytes(v for row in rows for pixel in row for v in pixel)), shown)
    if problem:
        fail(f"the PNG download is not the canvas: {problem}")


SVG = "{http://www.w3.org/2000/svg}"

ZOOM_AND_SVG_JS = """
const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
canvas.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, clientX: box.left + box.width / 2,
    clientY: box.top + box.height / 2, bubbles: true, cancelable: true}));
document.getElementById('svg').click();
"""


def svg_curve(path):
    """The size of an SVG download, the vertices of its paths and the
    centres of its circles; raises ValueError when it is not such an SVG."""
    root = ElementTree.parse(path).getroot()
    if root.tag != SVG + "svg":
        raise ValueError(f"its root is {root.tag}, not an SVG drawing")
    polylines = []
    for element in root.iter(SVG + "path"):
        words = element.get("d").replace("M", " M ").replace("L", " L ").split()
        points = []
        for i in range(0, len(words), 3):
            if words[i] not in ("M", "L") or (words[i] == "M") != (i == 0):
                raise ValueError(f"a path that is not one polyline: {element.get('d')[:80]}")
            points.append((float(words[i + 1]), float(words[i + 2])))
        polylines.append(points)
    dots = [(float(c.get("cx")), float(c.get("cy"))) for c in root.iter(SVG + "circle")]
    return int(root.get("width")), int(root.get("height")), polylines, dots


def check_svg(driver, args, work_dir, download_dir):
    """The SVG download traces the curve of the view: every vertex of its
    paths and every dot lies within a pixel of a pixel that velmora-plot's
    figure of the view draws, and every pixel of the curve in that figure
    lies within a pixel of a path or a dot. The last is asked for with a
    wheel turn, while the figure of the new view is on its way: the SVG and
    the figure must both come."""
    for number, (equation, x, y, r) in enumerate(SVG_VIEWS):
        driver.execute_script("location.hash = arguments[0]", fragment(equation, x, y, r))
        settle(driver, f"the view of {equation} to download as SVG")
        # Each download in a folder of its own, under its own name.
        folder = os.path.join(download_dir, f"svg-{number}")
        os.makedirs(folder)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": folder})
        path = os.path.join(folder, "cubic.svg")
        if number == len(SVG_VIEWS) - 1:
            # The wheel and the button in one task: the drawing of the new
            # view is asked for while the SVG of it is being made.
            url = driver.current_url
            driver.execute_script(ZOOM_AND_SVG_JS)
            wait_until(driver, f"return location.href !== {json.dumps(url)}", "a zoom")
            equation, x, y, r = view_of(driver.current_url)
        else:
            driver.find_element(By.ID, "svg").click()
        deadline = time.monotonic() + 60
        while not os.path.isfile(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        if not os.path.isfile(path):
            fail(f"the SVG download of {equation} did not arrive")
            continue
        time.sleep(0.2)
        settle(driver, f"the figure of {equation} after its SVG")
        try:
            width, height, polylines, dots = svg_curve(path)
        except (ElementTree.ParseError, ValueError, TypeError) as error:
            fail(f"the SVG download of {equation} is not a valid SVG drawing: {error}")
            continue
        want = canvas_size(driver)
        if [width, height] != want:
            fail(f"the SVG of {equation} is {width}x{height}, the canvas {want[0]}x{want[1]}")
            continue
        _, _, pixels = plot_reference(args.velmora_plot, equation, x, y, r, width, height,
                                      work_dir)
        drawn = {(i // 3 % width, i // 3 // width) for i in range(0, len(pixels), 3)
                 if pixels[i:i + 3] == b"\0\0\0"}

        def near(pixel, pixel_set):
            column, row = pixel
            return any((column + dc, row + dr) in pixel_set for dc in (-1, 0, 1)
                       for dr in (-1, 0, 1))

        vertices = [p for line in polylines for p in line] + dots
        astray = [p for p in vertices if not near((round(p[0]), round(p[1])), drawn)]
        if astray:
            fail(f"{len(astray)} of the {len(vertices)} points of the SVG of {equation} are not "
                 f"on its curve, the first {astray[0]}")
        # The pixels the paths pass through, sampled a tenth of a pixel apart.
        traced = {(round(p[0]), round(p[1])) for p in dots}
        for line in polylines:
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                steps = max(1, int(10 * max(abs(bx - ax), abs(by - ay))))
                traced.update((round(ax + (bx - ax) * k / steps), round(ay + (by - ay) * k / steps))
                              for k in range(steps + 1))
        missed = sorted(p for p in drawn if not near(p, traced))
        if missed:
            fail(f"{len(missed)} of the {len(drawn)} curve pixels of {equation} are missing from "
                 f"its SVG, the first {missed[0]}")


def check_new_tab(driver, url, picture):
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.get(url)
    settle(driver, "the link in a new tab")
    if difference(canvas_picture(driver), picture):
        fail("the link opened in a new tab shows another figure")
    driver.close()
    driver.switch_to.window(first)


def check_back(driver, args, work_dir, before_drag):
    driver.back()
    deadline = time.monotonic() + 30
    while driver.current_url != before_drag and time.monotonic() < deadline:
        time.sleep(0.05)
    if driver.current_url != before_drag:
        fail(f"back did not return to {before_drag}, but to {driver.current_url}")
        return
    check_figure(driver, args, work_dir, "the view that back returned to")


def check_phone(driver, args, work_dir, url):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
    driver.get(url)
    settle(driver, "the figure on a phone")
    wide, room = driver.execute_script(
        "return [document.documentElement.scrollWidth, window.innerWidth];")
    if wide > room:
        fail(f"at 390x844 the page is {wide} CSS pixels wide, the phone {room}")
    css_width, width = driver.execute_script(
        "const c = document.getElementById('canvas'); return [c.clientWidth, c.width];")
    if width != round(css_width * 3):
        fail(f"on the phone the canvas has {width} pixels across {css_width} CSS pixels at 3x")
    check_figure(driver, args, work_dir, "the figure on a phone")
    # Two fingers moved apart about the canvas' middle zoom in there.
    before = view_of(driver.current_url)
    left, top, width_css, height_css = canvas_box(driver)
    mx, my = left + width_css / 2, top + height_css / 2
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})

    def touch(kind, apart):
        points = [] if kind == "touchEnd" else [
            {"x": mx - apart, "y": my, "id": 1}, {"x": mx + apart, "y": my, "id": 2}]
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    touch("touchStart", 40)
    for apart in range(50, 130, 10):
        touch("touchMove", apart)
    touch("touchEnd", 0)
    wait_until(driver, "return location.href !== arguments[0]", "the URL after a pinch")
    pinched = view_of(driver.current_url)
    if not Fraction(pinched[3]) < Fraction(before[3]) / 2:
        fail(f"fingers moved three times as far apart did not zoom in: r {before[3]} -> "
             f"{pinched[3]}")
    check_figure(driver, args, work_dir, "the figure after a pinch")
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


class GzipHandler(QuietHandler):
    """Serves every file gzipped, as a web server that compresses does,
    each compressed once (so that the compressing takes no time of the
    measured load: every file is fetched once before it)."""

    compressed = {}

    def do_GET(self):
        path = self.translate_path(self.path.split("#", 1)[0].split("?", 1)[0])
        if not os.path.isfile(path):
            return super().do_GET()
        if path not in self.compressed:
            with open(path, "rb") as file:
                self.compressed[path] = gzip.compress(file.read(), 9)
        data = self.compressed[path]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def measure_throttled_load(driver, base_url, served):
    """The first figure over a 10 Mbit/s link with 40 ms latency, uncached."""
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 40, "downloadThroughput": 10e6 / 8,
        "uploadThroughput": 10e6 / 8})
    driver.get("about:blank")
    started = time.monotonic()
    driver.get(base_url + fragment("y^2 = x^3 - x", "0", "0", "5"))
    settle(driver, "the first figure over a slow link")
    print(f"page load to first figure at 10 Mbit/s, 40 ms, served {served}: "
          f"{(time.monotonic() - started) * 1000:.0f} ms")
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})


def measure_redraws(driver, base_url):
    """50 wheel zooms at a 1280x800 canvas, each waited for."""
    driver.get(base_url + fragment("y^2 = x^3 - x", "0", "0", "3"))
    driver.execute_script(
        "const f = document.getElementById('figure');"
        "f.style.cssText = 'position:fixed;left:0;top:0;width:1282px;height:802px;z-index:9';")
    wait_until(driver, "const c = document.getElementById('canvas');"
               "return c.width === 1280 && c.height === 800;", "a 1280x800 canvas")
    settle(driver, "the first figure at 1280x800")
    times, facts, engine_times = [], [], []
    for turn in range(50):
        url = driver.current_url
        mouse(driver, "mouseWheel", 300 + 13 * turn, 200 + 7 * turn, deltaX=0,
              deltaY=-60 if turn % 3 else 60)
        started = time.monotonic()
        wait_until(driver, f"return location.href !== {json.dumps(url)}", "a zoom")
        settle(driver, "a redraw")
        times.append((time.monotonic() - started) * 1000)
        engine_times.append(float(driver.execute_script(
            "return document.getElementById('canvas').dataset.milliseconds")))
        wait_until(driver, "return document.getElementById('canvas').dataset.described"
                   " === location.hash", "the facts after a zoom")
        facts.append((time.monotonic() - started) * 1000)
    print(f"redraw after a zoom at 1280x800, 50 zooms: median {statistics.median(times):.0f} ms, "
          f"worst {max(times):.0f} ms (in the engine: median "
          f"{statistics.median(engine_times):.0f} ms, worst {max(engine_times):.0f} ms); "
          f"the facts beside it: median "
          f"{statistics.median(facts):.0f} ms, worst {max(facts):.0f} ms")
    heap, engine = driver.execute_script(
        "return [performance.memory.usedJSHeapSize,"
        " Number(document.getElementById('canvas').dataset.engineBytes)]")
    driver.execute_cdp_cmd("Performance.enable", {})
    metrics = {m["name"]: m["value"] for m in
               driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    print(f"memory after them: the page's JavaScript heap {heap / 2**20:.1f} MiB used "
          f"(DevTools: {metrics['JSHeapUsedSize'] / 2**20:.1f} MiB used of "
          f"{metrics['JSHeapTotalSize'] / 2**20:.1f} MiB), the engine's WebAssembly memory in "
          f"its worker {engine / 2**20:.1f} MiB")


def measure_sizes(site):
    """The files of the explorer as served, plain and gzipped."""
    for name in ["explore.html", "explore.js", "explore_worker.js", "velmora-explore.js",
                 "velmora-explore.wasm"]:
        with open(os.path.join(site, name), "rb") as file:
            data = file.read()
        print(f"{name}: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--velmora-plot", required=True)
    parser.add_argument("--measure", action="store_true")
    args = parser.parse_args()
    server = serve(args.site)
    base_url = f"http://127.0.0.1:{server.server_address[1]}/explore.html"
    with tempfile.TemporaryDirectory() as work_dir:
        download_dir = os.path.join(work_dir, "downloads")
        os.makedirs(download_dir)
        driver = start_browser(os.path.join(work_dir, "profile"), download_dir)
        try:
            started = time.monotonic()
            driver.get(base_url)
            settle(driver, "the first figure")
            print(f"page load to first figure: {(time.monotonic() - started) * 1000:.0f} ms")
            check_figure(driver, args, work_dir, "the first figure")
            check_typed_figures(driver, args, work_dir)
            check_mistakes(driver, args)
            for x, y, r in reversed(GESTURE_VIEWS):
                before_drag, after_drag, picture = check_gestures(driver, args, work_dir, x, y, r)
            check_download(driver, download_dir)
            check_new_tab(driver, after_drag, picture)
            check_back(driver, args, work_dir, before_drag)
            check_phone(driver, args, work_dir, after_drag)
            check_svg(driver, args, work_dir, download_dir)
            check_fit(driver, args)
            if args.measure:
                measure_sizes(args.site)
                measure_throttled_load(driver, base_url, "plain")
                zipped = serve(args.site, GzipHandler)
                for name in ["explore.html", "explore.js", "explore_worker.js",
                             "velmora-explore.js", "velmora-explore.wasm"]:
                    urlopen(f"http://127.0.0.1:{zipped.server_address[1]}/{name}").read()
                measure_throttled_load(
                    driver, f"http://127.0.0.1:{zipped.server_address[1]}/explore.html", "gzipped")
                zipped.shutdown()
                measure_redraws(driver, base_url)
        except RuntimeError as error:
            fail(str(error))
        finally:
            driver.quit()
            server.shutdown()
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        return 1
    print("the explorer page draws as velmora-plot does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
