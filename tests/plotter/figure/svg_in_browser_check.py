#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""velmora-plot's SVG figures as a browser shows them: each figure is
written as SVG and as PNG; headless Chromium draws the SVG onto a canvas of
the figure's size, and its pixels are set against the PNG's. At most 3% of
the pixels may differ, and only next to ink: a differing pixel of the SVG
has a pixel of the curve, the axes or a label of the PNG within 2 px (the
two renderers anti-alias edges and hint text differently, nothing more).

Usage: svg_in_browser_check.py VELMORA_PLOT WORK_DIR
"""

import base64
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "support"))
import png_pixels  # noqa: E402  (the tests' one PNG decoder)
from browser import start_browser  # noqa: E402

# Each figure: its name and velmora-plot's arguments.
FIGURES = [
    ("folium", ["x^3 + y^3 - 3xy = 0", "--region", "-3,3,-3,3", "--title", "Folium"]),
    ("elliptic", ["y^2 = x^3 - x", "--region", "-2.5,2.5,-2,2", "--grid"]),
    ("acnode", ["y^2 = x^2(x - 1)", "--region", "-1,2,-1.5,1.5", "--line-width", "2"]),
]
WIDTH, HEIGHT = 480, 360
# A channel further apart than this makes a pixel differ.
TOLERANCE = 48
LARGEST_SHARE = 0.03

DRAW_SVG = """
const [text, width, height, done] = arguments;
const url = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
const image = new Image();
image.onload = () => {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);
  done(canvas.toDataURL("image/png"));
};
image.onerror = () => done("error: the SVG does not load");
image.src = url;
"""


def main():
    plot, work = sys.argv[1], sys.argv[2]
    driver = start_browser(os.path.join(work, "profile"),
                                          os.path.join(work, "downloads"))
    failures = 0
    try:
        driver.get("about:blank")
        for name, arguments in FIGURES:
            size = ["--size", f"{WIDTH}x{HEIGHT}"]
            svg, png = os.path.join(work, name + ".svg"), os.path.join(work, name + ".png")
            subprocess.run([plot, *arguments, *size, "-o", svg], check=True)
            subprocess.run([plot, *arguments, *size, "-o", png], check=True)
            with open(svg, encoding="utf-8") as file:
                drawn = driver.execute_async_script(DRAW_SVG, file.read(), WIDTH, HEIGHT)
            if not drawn.startswith("data:image/png;base64,"):
                print(f"FAIL: {name}: {drawn}")
                failures += 1
                continue
            shown = png_pixels.decode_data(base64.b64decode(drawn.split(",", 1)[1]), opaque=True)
            expected = png_pixels.decode(png)
            failures += compare(name, shown, expected)
    finally:
        driver.quit()
    return 1 if failures else 0


def compare(name, shown, expected):
    (width, height, a), (w2, h2, b) = shown, expected
    if (width, height) != (w2, h2):
        print(f"FAIL: {name}: the browser drew {width}x{height}, the PNG is {w2}x{h2}")
        return 1
    def at(pixels, x, y):
        return pixels[y][x]
    ink = [[max(255 - c for c in at(b, x, y)) > TOLERANCE for x in range(width)]
           for y in range(height)]
    differing = far_from_ink = 0
    for y in range(height):
        for x in range(width):
            if max(abs(p - q) for p, q in zip(at(a, x, y), at(b, x, y))) <= TOLERANCE:
                continue
            differing += 1
            near = any(ink[v][u] for v in range(max(0, y - 2), min(height, y + 3))
                       for u in range(max(0, x - 2), min(width, x + 3)))
            if not near:
                far_from_ink += 1
    share = differing / (width * height)
    print(f"{name}: {differing} of {width * height} pixels differ ({share:.2%}), "
          f"{far_from_ink} away from ink")
    if share > LARGEST_SHARE or far_from_ink:
        print(f"FAIL: {name}: the browser's picture of the SVG is not the PNG's")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
