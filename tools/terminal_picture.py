#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A terminal's screen as tmux captures it (capture-pane -e -p: text with
SGR colour sequences) written as an HTML page of one <pre>, for Chromium to
photograph (docs/neovim-lsp.png).

Usage: terminal_picture.py SCREEN.ansi PAGE.html"""

import html
import re
import sys

BASE = ["#1e1e1e", "#cd3131", "#0dbc79", "#e5e510", "#2472c8", "#bc3fbc", "#11a8cd", "#e5e5e5",
        "#666666", "#f14c4c", "#23d18b", "#f5f543", "#3b8eea", "#d670d6", "#29b8db", "#ffffff"]
FOREGROUND, BACKGROUND = "#d4d4d4", "#1e1e1e"


def colour256(n):
    if n < 16:
        return BASE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return "#%02x%02x%02x" % (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    grey = 8 + 10 * (n - 232)
    return "#%02x%02x%02x" % (grey, grey, grey)


def page(screen):
    state = {"fg": None, "bg": None, "bold": False, "italic": False, "underline": False, "reverse": False}
    out = []
    for piece in re.split(r"(\x1b\[[0-9;:]*m)", screen):
        if piece.startswith("\x1b["):
            codes = [int(c) if c else 0 for c in re.split("[;:]", piece[2:-1])] or [0]
            k = 0
            while k < len(codes):
                c = codes[k]
                if c == 0:
                    state = {key: (None if key in ("fg", "bg") else False) for key in state}
                elif c == 1:
                    state["bold"] = True
                elif c == 3:
                    state["italic"] = True
                elif c == 4:
                    state["underline"] = True
                elif c == 7:
                    state["reverse"] = True
                elif c == 22:
                    state["bold"] = False
                elif c == 23:
                    state["italic"] = False
                elif c == 24:
                    state["underline"] = False
                elif c == 27:
                    state["reverse"] = False
                elif 30 <= c <= 37 or 90 <= c <= 97:
                    state["fg"] = BASE[c - 30 if c < 90 else c - 82]
                elif 40 <= c <= 47 or 100 <= c <= 107:
                    state["bg"] = BASE[c - 40 if c < 100 else c - 92]
                elif c in (38, 48) and k + 2 < len(codes) and codes[k + 1] == 5:
                    state["fg" if c == 38 else "bg"] = colour256(codes[k + 2])
                    k += 2
                elif c in (38, 48) and k + 4 < len(codes) and codes[k + 1] == 2:
                    state["fg" if c == 38 else "bg"] = "#%02x%02x%02x" % tuple(codes[k + 2 : k + 5])
                    k += 4
                elif c == 39:
                    state["fg"] = None
                elif c == 49:
                    state["bg"] = None
                k += 1
            continue
        if not piece:
            continue
        fg, bg = state["fg"] or FOREGROUND, state["bg"] or BACKGROUND
        if state["reverse"]:
            fg, bg = bg, fg
        style = f"color:{fg};background:{bg}"
        style += ";font-weight:bold" if state["bold"] else ""
        style += ";font-style:italic" if state["italic"] else ""
        style += ";text-decoration:underline" if state["underline"] else ""
        out.append(f'<span style="{style}">{html.escape(piece)}</span>')
    return (
        "<!DOCTYPE html><meta charset=utf-8><style>body{margin:0;background:%s}"
        "pre{margin:8px;font:15px/1.25 'DejaVu Sans Mono',monospace;color:%s}</style><pre>%s</pre>"
        % (BACKGROUND, FOREGROUND, "".join(out))
    )


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8", errors="replace") as file:
        screen = file.read()
    with open(sys.argv[2], "w", encoding="utf-8") as file:
        file.write(page(screen))
