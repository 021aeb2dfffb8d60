# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium under chromedriver and a local web server, for the
browser tests (the web pages, velmora-plot's SVG). Exits with 77 (skipped)
and the reason when selenium, Chromium or its driver is missing."""

import functools
import http.server
import os
import shutil
import sys
import threading

SKIP = 77

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
except ImportError as error:
    print(f"SKIP: python3-selenium is not installed ({error})")
    sys.exit(SKIP)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site, handler=QuietHandler):
    """Serves the folder `site` on a free port of 127.0.0.1, in a thread."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find_program(setting, names):
    chosen = os.environ.get(setting)
    if chosen:
        return chosen if shutil.which(chosen) else None
    for name in names:
        if shutil.which(name):
            return shutil.which(name)
    return None


def start_browser(profile_dir, download_dir):
    chromium = find_program("VELMORA_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
    driver_path = find_program("VELMORA_CHROMEDRIVER", ["chromedriver"])
    if not chromium:
        print("SKIP: Chromium is not installed (Debian package chromium; or set VELMORA_CHROMIUM)")
        sys.exit(SKIP)
    if not driver_path:
        print("SKIP: chromedriver is not installed (Debian package chromium-driver; "
              "or set VELMORA_CHROMEDRIVER)")
        sys.exit(SKIP)
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1400,1000", "--force-device-scale-factor=1",
                 f"--user-data-dir={profile_dir}",
                 # A request for any other host finds no address.
                 "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]:
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {
        "download.default_directory": download_dir,
        "download.prompt_for_download": False,
        # A page may download more than one file without asking.
        "profile.default_content_setting_values.automatic_downloads": 1,
    })
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    try:
        driver = webdriver.Chrome(service=Service(driver_path), options=options)
    except WebDriverException as error:
        print(f"SKIP: Chromium does not start under chromedriver: {error.msg}")
        sys.exit(SKIP)
    driver.set_script_timeout(60)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": download_dir})
    return driver
