#!/usr/bin/env python3
"""The help for Windows: the pages of HELP.TXT.txt, each replaced by the page
of the same title (its first line) in the Windows pages, where Windows
differs (where the files are, drive letters, Notepad, the zip's readme).

    windows-help.py HELP.TXT.txt HELP.TXT.windows.txt > HELP-windows.txt
"""
import sys


def pages(text):
    """The pages of a help text: the lines between the "-" lines, each
    page with its "-" line."""
    out, page = [], []
    for line in text.splitlines(keepends=True):
        page.append(line)
        if line.rstrip("\r\n") == "-":
            out.append(page)
            page = []
    if page:
        out.append(page)
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        common = pages(f.read())
    with open(sys.argv[2], encoding="utf-8") as f:
        windows = {p[0]: p for p in pages(f.read())}
    used = set()
    for page in common:
        if page[0] in windows:
            used.add(page[0])
            page = windows[page[0]]
        sys.stdout.write("".join(page))
    unused = set(windows) - used
    if unused:
        sys.exit("no page of that title to replace: " + ", ".join(sorted(unused)).strip())


main()
