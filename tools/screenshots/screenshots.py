#!/usr/bin/env python3
"""Takes the screenshots of docs/screens and docs/levels as the window draws them: each one a run of
the game in its window under scripts/xvfb-test, from the first scene through the menu with presses
where the menu draws its buttons, on a data folder whose save file holds the progress the picture
needs (written with `ferrowick savefile encode`). The window's language comes from LANG, as a
player's system gives it. Run from the repository root after a build:

    python3 tools/screenshots/screenshots.py [--build build] [--jobs 7] [NAME ...]

Each run's last frame is the picture; the frame counts are generous, since every picture is of a
screen that stands still (a menu, a ready panel, a lose panel) and the window keeps real time."""

import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def presses(t, x, y):
    return ["%.2f down %d %d" % (t, x, y), "%.2f up %d %d" % (t + 0.1, x, y)]


def to_main_screen():
    # The splash opens the menu at 4 s; a tap ends the welcome, another its fade.
    return presses(5.0, 640, 360) + presses(5.5, 640, 360)


def drags(t, worlds):
    # One world to the left a drag, each left to settle.
    out = []
    for k in range(worlds):
        s = t + 1.3 * k
        out += ["%.2f down 1050 312" % s] + ["%.2f move %d 312" % (s + 0.05 * (i + 1), x)
                                              for i, x in enumerate((900, 750, 620))] + ["%.2f up 620 312" % (s + 0.2)]
    return out, t + 1.3 * worlds + 0.3


def cell(i, w=1280, h=720):
    # The grid's button of level position i + 1: 0.1 W squares, six to a row, four rows, centred.
    b = 0.1 * w
    m = 0.005 * w
    x0, y0 = (w - 6 * b - 5 * m) / 2, (h - 4 * b - 3 * m) / 2
    return round(x0 + (m + b) * (i % 6) + b / 2), round(y0 + (m + b) * (i // 6) + b / 2)


def to_grid(w=1280):
    x = w // 2
    return to_main_screen() + presses(6.5, x, 407) + presses(7.5, x, 312)


def level(position, w=1280, h=720):
    return to_grid(w) + presses(8.5, *cell(position - 1, w, h))


def done(world, positions):
    return [(world, p) for p in positions]


LANGUAGES = (("ru", "ru_RU.UTF-8"), ("de", "de_DE.UTF-8"), ("ar", "ar_EG.UTF-8"))


def shots():
    # name: (script lines, progress, window, LANG, frames, picture)
    out = {}
    for code, lang in LANGUAGES:
        out["main_" + code] = (to_main_screen(), [], "1280x720", lang, 400, "docs/screens/main_%s.png" % code)
        out["grid_" + code] = (to_grid(), done(0, (1, 2)), "1280x720", lang, 600, "docs/screens/grid_%s.png" % code)
        # Level 3 of world 0 lost: held to start, the train takes the switch's straight to the wrong end.
        out["lose_" + code] = (level(3) + ["11.0 hold 0.3"], done(0, (1, 2)), "1280x720", lang, 1500,
                               "docs/screens/lose_%s.png" % code)
    out["level_4x3"] = (level(3, 960, 720), done(0, (1, 2)), "960x720", "en_GB.UTF-8", 700,
                        "docs/screens/level_4x3.png")
    out["world0_finale"] = (level(24), done(0, range(1, 24)), "1280x720", "en_GB.UTF-8", 700,
                            "docs/levels/world0_finale.png")
    for world, position in ((1, 10), (2, 10), (3, 8)):
        lines, t = drags(7.5, world)
        lines = to_main_screen() + presses(6.5, 640, 407) + lines + presses(t, 640, 312) + \
            presses(t + 1, *cell(position - 1))
        progress = [(w, p) for w in range(world) for p in range(1, 25)] + done(world, range(1, position))
        out["world%d_play" % world] = (lines, progress, "1280x720", "en_GB.UTF-8", 700 + 60 * world,
                                      "docs/levels/world%d_play.png" % world)
    return out


def take(build, work, name, shot):
    lines, progress, screen, lang, frames, picture = shot
    data = os.path.join(work, name)
    folder = os.path.join(data, "Korvane Games", "Ferrowick")
    os.makedirs(folder, exist_ok=True)
    table = "".join("LevelComplete_%d_%d\t4\n" % wp for wp in progress)
    subprocess.run([os.path.join(build, "ferrowick"), "savefile", "encode", "--out", os.path.join(folder, "data.fws")],
                   input=table.encode(), check=True)
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, LANG=lang)
    run = subprocess.run(["scripts/xvfb-test", os.path.join(build, "ferrowick"), "--script", script, "--frames",
                          str(frames), "--screen", screen, "--screenshot", picture, "--data-dir", data],
                         env=env, capture_output=True, text=True)
    return name, run.returncode, picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--jobs", type=int, default=7)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    all_shots = shots()
    names = args.names or sorted(all_shots)
    unknown = [n for n in names if n not in all_shots]
    if unknown:
        sys.exit("no such screenshot: %s (there are %s)" % (", ".join(unknown), ", ".join(sorted(all_shots))))
    with tempfile.TemporaryDirectory(prefix="ferrowick-screenshots-") as work, \
            ThreadPoolExecutor(args.jobs) as pool:
        failed = 0
        for name, status, picture in pool.map(lambda n: take(args.build, work, n, all_shots[n]), names):
            print("%s %s -> %s" % ("ok  " if status == 0 else "FAIL", name, picture))
            failed += status != 0
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
