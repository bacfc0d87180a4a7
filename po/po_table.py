#!/usr/bin/env python3
"""Compiles po/th.po into a C++ table: one {"english", "thai"} line per entry.

The builds that link no libintl (the browser's, Windows) carry the Thai
messages this way; the native build carries it too, so that a test sees both
forms give the same strings. A po file's strings are C string literals, so
their pieces are copied as they are. Entries without a translation, and fuzzy
ones, are left out.

    po_table.py IN.po OUT.inc
"""
import sys


def entries(lines):
    entry, field, fuzzy = {}, None, False
    for raw in lines + [""]:
        line = raw.strip()
        if not line:
            if entry.get("msgid") and entry.get("msgstr") and not fuzzy:
                yield entry["msgid"], entry["msgstr"]
            entry, field, fuzzy = {}, None, False
            continue
        if line.startswith("#,") and "fuzzy" in line:
            fuzzy = True
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid ") and "msgstr" in entry:
            # A new entry with no blank line before it.
            if entry.get("msgid") and entry.get("msgstr") and not fuzzy:
                yield entry["msgid"], entry["msgstr"]
            entry, fuzzy = {"msgid": [line.split(" ", 1)[1].strip()]}, False
            field = "msgid"
        elif line.startswith("msgid ") or line.startswith("msgstr "):
            field, rest = line.split(" ", 1)
            entry[field] = [rest.strip()]
        elif line.startswith('"') and field:
            entry[field].append(line)
    return


def literal(pieces):
    text = "".join(p[1:-1] for p in pieces)
    return text


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = ["// Made from po/th.po by po/po_table.py at build time.\n"]
    for msgid, msgstr in entries(lines):
        english, thai = literal(msgid), literal(msgstr)
        if english and thai:
            out.append('{"%s", "%s"},\n' % (english, thai))
    with open(target, "w", encoding="utf-8") as f:
        f.writelines(out)


if __name__ == "__main__":
    main()
