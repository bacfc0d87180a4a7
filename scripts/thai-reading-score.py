#!/usr/bin/python3
"""Character error rates of the Thai reading measure, from what thai_ocr.py printed.

Reads the tool's output (a line "NN% NN%  TEXT", then "ours: ..." and "etl: ...") from the files
given and prints two rates in percent, the program's glyphs and the yardstick font's, weighted by
the characters of each line. Spaces do not count. The OCR engine writes a ำ it has read as its two
parts, ํ and า (the compatibility form of the character); those two are taken as the ำ they are,
in both readings alike.

usage: thai-reading-score.py READ.txt...
"""
import sys


def distance(ref, hyp):
    d = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, d[0] = d[0], i
        for j, h in enumerate(hyp, 1):
            prev, d[j] = d[j], min(d[j] + 1, d[j - 1] + 1, prev + (r != h))
    return d[len(hyp)]


def clean(text):
    return text.replace(' ', '').replace('\u0e4d\u0e32', '\u0e33')


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        sys.exit(0 if len(sys.argv) > 1 else 2)
    errors = {'ours': 0, 'etl': 0}
    total = 0
    for name in sys.argv[1:]:
        lines = open(name, encoding='utf-8').read().split('\n')
        for k, line in enumerate(lines):
            head = line.split(None, 2)
            if len(head) < 3 or not (head[0].endswith('%') and head[1].endswith('%')):
                continue
            if k + 2 >= len(lines):
                continue
            ours, etl = lines[k + 1].strip(), lines[k + 2].strip()
            if not (ours.startswith('ours:') and etl.startswith('etl:')):
                continue
            ref = clean(head[2])
            total += len(ref)
            errors['ours'] += distance(ref, clean(ours[len('ours:'):]))
            errors['etl'] += distance(ref, clean(etl[len('etl:'):]))
    if total == 0:
        sys.exit('thai-reading-score: no lines read')
    print('%.1f %.1f' % (100 * errors['ours'] / total, 100 * errors['etl'] / total))


main()
