"""Compares a Linux run of khosob-headless with its twin under wine.

Arguments: WHERE LOG CODE WCODE OUT WOUT ERR WERR DIR WDIR TRACE WTRACE
SHOTS WSHOTS BEFORE (TRACE and SHOTS empty when the run had none; BEFORE the
folder as both runs found it). Appends one line to LOG: SAME, or DIFF with
what differs.
"""
import os
import sys


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def tree(root, leave_out):
    """Every file under root, by its path relative to root, with its bytes."""
    files = {}
    if not root or not os.path.isdir(root):
        return files
    leave_out = {os.path.realpath(p) for p in leave_out if p}
    for base, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if os.path.realpath(os.path.join(base, d)) not in leave_out]
        for name in names:
            path = os.path.join(base, name)
            if os.path.realpath(path) in leave_out:
                continue
            files[os.path.relpath(path, root)] = read(path)
    return files


def appended_alike(start, linux, windows):
    """Runs that share a records folder with others at once (a lab) append
    after the others' records too: the Windows run's own records must be
    among the Linux file's lines after what both found there (up to its last
    whole line: another run may have been writing when the folder was
    copied)."""
    if linux is None or windows is None:
        return False
    start = start or b""
    base = start[:start.rfind(b"\n") + 1]
    if not (linux.startswith(base) and windows.startswith(start)):
        return False
    ours = [line for line in windows[len(start):].splitlines(keepends=True)
            if line.strip()]
    theirs = linux[len(base):].splitlines(keepends=True)
    return bool(ours) and all(line in theirs for line in ours)


def main():
    (where, log, code, wcode, out, wout, err, werr, d, wd, trace, wtrace, shots,
     wshots, before) = sys.argv[1:16]
    differences = []
    if code != wcode:
        differences.append(f"exit code {code} / {wcode}")
    if read(out) != read(wout):
        differences.append("standard output")
    # Messages name the paths of each run: those are put in words first.
    e, we = read(err) or b"", read(werr) or b""
    for token, path, wpath in (("<trace>", trace, wtrace), ("<shots>", shots, wshots),
                               ("<dir>", d, wd)):
        if not path:
            continue
        for p in {path, os.path.abspath(path), os.path.realpath(path)}:
            e = e.replace(p.encode(), token.encode())
        windows = "Z:" + os.path.abspath(wpath).replace("/", "\\")
        we = we.replace(windows.encode(), token.encode())
    if e != we:
        differences.append("standard error")
    if trace and read(trace) != read(wtrace):
        differences.append("trace")
    if shots:
        # The shots folder may hold shots of earlier runs: those made since
        # this run began count.
        began = os.path.getmtime(os.path.join(os.path.dirname(wshots), "began"))
        a = {name: data for name, data in tree(shots, []).items()
             if os.path.getmtime(os.path.join(shots, name)) >= began}
        b = tree(wshots, [])
        for name in sorted(set(a) | set(b)):
            if a.get(name) != b.get(name):
                differences.append(f"shot {name}")
    if not d:
        # Nothing but the answer is compared (see twin_headless.sh).
        d, wd, before = wd, wd, wd
    a = tree(d, [trace, shots])
    # The trace and shots of the Linux run may lie in its folder: the same
    # places in the copies are left out too.
    inside = [os.path.relpath(os.path.realpath(p), os.path.realpath(d)) for p in (trace, shots)
              if p and os.path.realpath(p).startswith(os.path.realpath(d) + os.sep)]
    b = tree(wd, [os.path.join(wd, p) for p in inside])
    start = tree(before, [os.path.join(before, p) for p in inside])
    for name in sorted(set(a) | set(b)):
        if a.get(name) != b.get(name) and not appended_alike(start.get(name), a.get(name),
                                                                 b.get(name)):
            what = "missing on Windows" if name not in b else (
                "only on Windows" if name not in a else "differs")
            differences.append(f"file {name} {what}")
            if os.environ.get("KHOSOB_TWIN_DEBUG"):
                sys.stderr.write(f"{name}: start {start.get(name)!r}\nlinux {a.get(name)!r}\n"
                                 f"windows {b.get(name)!r}\n")
    with open(log, "a", encoding="utf-8") as f:
        if differences:
            f.write(f"DIFF\t{where}\t{'; '.join(differences)}\n")
        else:
            f.write(f"SAME\t{where}\n")


main()
