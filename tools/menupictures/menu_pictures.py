#!/usr/bin/env python3
"""Writes the SVG sources of the screen-based menu's pictures and the map's traffic-light faces:
Worlds/NAME_WORLD_n (and _DISABLED), Levels/World_w/Level_w-n (and _Complete), and
Textures/semaforo_rojo / semaforo_verde, in the pictures' palette. Numbers are drawn as painted
seven-segment strokes, not text, so the pictures need no font. Run from the repository root; it
prints the manifest lines to add to assets/pictures/sizes.tsv."""

import os

P = {"ink": "#5a3626", "ink_soft": "#8a5a44", "cream": "#fff6e6", "paper": "#f7e6c8", "sand": "#eed3a4",
     "wood_light": "#e9b77e", "wood": "#c98a4e", "wood_dark": "#8f5a30", "red": "#e5574a", "red_dark": "#b03a33",
     "orange": "#f39a3a", "yellow": "#ffcd45", "yellow_dark": "#d99a1c", "green": "#6dbf5b",
     "green_dark": "#3e8a3e", "blue": "#4ea6d1", "blue_dark": "#2f6f9c", "sky": "#c5e6f2", "purple": "#9a6ec8",
     "purple_dark": "#6a4794", "grey": "#bdb1a4", "grey_dark": "#7f7469"}
OUT = "assets/pictures"
lines = []

# Segments a..g of a digit 16 wide and 28 high, from its top-left corner.
SEG = {"a": (0, 0, 16, 0), "b": (16, 0, 16, 14), "c": (16, 14, 16, 28), "d": (0, 28, 16, 28),
       "e": (0, 14, 0, 28), "f": (0, 0, 0, 14), "g": (0, 14, 16, 14)}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
          "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def number(text, cx, cy, scale, colour, width):
    w = 16 * scale
    gap = 9 * scale
    total = len(text) * w + (len(text) - 1) * gap
    x0 = cx - total / 2
    out = []
    for i, ch in enumerate(text):
        ox = x0 + i * (w + gap)
        oy = cy - 14 * scale
        d = " ".join("M%.1f %.1f L%.1f %.1f" % (ox + a * scale, oy + b * scale, ox + c * scale, oy + e * scale)
                     for a, b, c, e in (SEG[s] for s in DIGITS[ch]))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
                   'stroke-linejoin="round"/>' % (d, colour, width))
    return "\n  ".join(out)


def write(path, width, height, view, title, body, use):
    full = os.path.join(OUT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n  <title>%s</title>\n  %s\n</svg>\n'
                % (width, height, view, title, body))
    lines.append("%s\t%d\t%d\t%s" % (path, width, height, use))


# --- worlds: a painted board with the era's skyline; the disabled board is greyed -------------------
ERAS = [("industrial", "wood_light", "wood_dark", "red"), ("far west", "orange", "red_dark", "yellow"),
        ("modern city", "blue", "blue_dark", "yellow"), ("future", "purple", "purple_dark", "blue"),
        ("industrial", "wood_light", "wood_dark", "red"), ("far west", "orange", "red_dark", "yellow"),
        ("modern city", "blue", "blue_dark", "yellow")]


def skyline(kind, main, dark, disabled):
    return '<g transform="translate(0 -9)">%s</g>' % shapes(kind, main, dark, disabled)


def shapes(kind, main, dark, disabled):
    lit = (lambda name: P["grey_dark"]) if disabled else (lambda name: P[name])
    if kind == "industrial":
        return ('<rect x="22" y="46" width="40" height="26" fill="%s" stroke="%s" stroke-width="2"/>'
                '<rect x="30" y="26" width="7" height="22" fill="%s" stroke="%s" stroke-width="2"/>'
                '<rect x="46" y="32" width="7" height="16" fill="%s" stroke="%s" stroke-width="2"/>'
                '<circle cx="36" cy="20" r="5" fill="%s"/><circle cx="44" cy="14" r="4" fill="%s"/>'
                '<rect x="64" y="54" width="18" height="18" fill="%s" stroke="%s" stroke-width="2"/>'
                % (main, P["ink"], dark, P["ink"], dark, P["ink"], P["grey"], P["grey"], main, P["ink"]))
    if kind == "far west":
        return ('<path d="M40 72 V36 M40 52 H30 V42 M40 46 H50 V38" fill="none" stroke="%s" stroke-width="7" '
                'stroke-linecap="round"/><path d="M58 72 L70 40 L82 72 Z" fill="%s" stroke="%s" stroke-width="2"/>'
                '<circle cx="70" cy="24" r="8" fill="%s"/>' % (lit("green_dark"), dark, P["ink"], lit("yellow")))
    if kind == "modern city":
        return ('<rect x="20" y="30" width="14" height="42" fill="%s" stroke="%s" stroke-width="2"/>'
                '<rect x="36" y="18" width="16" height="54" fill="%s" stroke="%s" stroke-width="2"/>'
                '<rect x="54" y="38" width="12" height="34" fill="%s" stroke="%s" stroke-width="2"/>'
                '<rect x="68" y="26" width="14" height="46" fill="%s" stroke="%s" stroke-width="2"/>'
                '<path d="M40 26 H48 M40 36 H48 M40 46 H48 M24 40 H30 M72 36 H78" stroke="%s" stroke-width="3"/>'
                % (main, P["ink"], dark, P["ink"], main, P["ink"], dark, P["ink"], lit("yellow")))
    return ('<path d="M22 72 Q50 20 78 72 Z" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M50 14 L58 34 H42 Z" fill="%s" stroke="%s" stroke-width="2"/>'
            '<circle cx="50" cy="52" r="7" fill="%s" stroke="%s" stroke-width="2"/>'
            % (main, P["ink"], lit("red"), P["ink"], lit("blue"), P["ink"]))


for i, (kind, main, dark, accent) in enumerate(ERAS):
    n = i + 1
    for disabled in (False, True):
        m, d, a, sky = (P["grey"], P["grey_dark"], P["grey_dark"], P["paper"]) if disabled else \
            (P[main], P[dark], P[accent], P["sky"])
        body = ('<rect x="3" y="5" width="94" height="72" rx="8" fill="%s"/>'
                '<rect x="3" y="2" width="94" height="72" rx="8" fill="%s" stroke="%s" stroke-width="3"/>'
                '<rect x="8" y="7" width="84" height="56" rx="5" fill="%s"/>%s'
                '<rect x="8" y="62" width="84" height="8" fill="%s"/>'
                % (P["ink"], P["wood"] if not disabled else P["grey"], P["ink"], sky, skyline(kind, m, d, disabled), a))
        if n > 4:  # the second round of an era: a ribbon with its number
            body += ('<rect x="72" y="8" width="18" height="14" rx="3" fill="%s" stroke="%s" stroke-width="1.5"/>'
                     % (P["cream"], P["ink"]) + number("2", 81, 15, 0.3, P["ink"], 2))
        path = "Worlds/NAME_WORLD_%d%s" % (n, "_DISABLED" if disabled else "")
        write(path, 612, 480, "0 0 100 78.4", "world %d (%s)%s" % (n, kind, ", not yet open" if disabled else ""),
              body, "screen menu: world %d box%s" % (n, ", not yet open" if disabled else ""))

# --- levels: a round badge with the level's number; _Complete is the one that can be chosen ---------
for w in range(7):
    _, main, dark, _ = ERAS[w]
    for n in range(1, 25):
        for chosen in (False, True):
            face, edge = (P[main], P[dark]) if chosen else (P["grey"], P["grey_dark"])
            body = ('<circle cx="50" cy="53" r="44" fill="%s"/>'
                    '<circle cx="50" cy="49" r="44" fill="%s" stroke="%s" stroke-width="4"/>'
                    '<circle cx="50" cy="49" r="34" fill="%s"/>%s'
                    % (P["ink"], face, P["ink"], P["cream"] if chosen else P["paper"],
                       number(str(n), 50, 49, 1.15, edge if chosen else P["grey_dark"], 7)))
            path = "Levels/World_%d/Level_%d-%d%s" % (w, w, n, "_Complete" if chosen else "")
            write(path, 192, 192, "0 0 100 100", "level %d of world %d%s" % (n, w, "" if chosen else ", locked"),
                  body, "screen menu: level %d-%d box%s" % (w, n, ", open" if chosen else ", locked"))

# --- the map's traffic-light faces ------------------------------------------------------------------
for name, lit in (("rojo", "red"), ("verde", "green")):
    top = P["red"] if lit == "red" else P["grey_dark"]
    bottom = P["green"] if lit == "green" else P["grey_dark"]
    body = ('<rect x="4" y="4" width="42" height="142" rx="12" fill="%s" stroke="%s" stroke-width="4"/>'
            '<circle cx="25" cy="40" r="15" fill="%s" stroke="%s" stroke-width="3"/>'
            '<circle cx="25" cy="110" r="15" fill="%s" stroke="%s" stroke-width="3"/>'
            '<circle cx="21" cy="%d" r="4" fill="%s"/>'
            % (P["wood_dark"], P["ink"], top, P["ink"], bottom, P["ink"], 36 if lit == "red" else 106, P["cream"]))
    write("Textures/semaforo_" + name, 128, 384, "0 0 50 150", "map traffic light, %s lit" % lit, body,
          "map station's traffic light face, %s lit" % lit)

print("\n".join(lines))
