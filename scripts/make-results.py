#!/usr/bin/env python3
"""Writes results records as khosob appends them (RESULTS/<computer>.csv), of
made-up candidates whose answers behave like a real class's: an ability for
each candidate, a difficulty for each question, some questions that tell the
able from the others poorly, and one question whose key is wrong (the able
candidates choose another answer).

  scripts/make-results.py OUT.csv [--records N] [--questions Q] [--seed S]
                          [--computers C] [--test-file NAME] [--ids]

For the benchmark and for trying the report; the same seed gives the same
file.
"""
import argparse
import hashlib
import math
import random

HEADER = ("format,started,ended,computer,user,student_id,test_file,test_sha256,"
          "questions,right,percent,band,seconds,answers,keys")


def band_of(percent):
    for band, low in ((1, 90), (2, 80), (3, 70), (4, 60)):
        if percent >= low:
            return band
    return 5


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--records", type=int, default=100000)
    ap.add_argument("--questions", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--computers", type=int, default=40)
    ap.add_argument("--test-file", default="MAIN.TST")
    ap.add_argument("--ids", action="store_true", help="student numbers 10001 on")
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    q = args.questions
    sha = hashlib.sha256(("%s %d" % (args.test_file, args.seed)).encode()).hexdigest()
    offered = [rnd.choice((4, 4, 4, 5)) for _ in range(q)]
    keys = [rnd.randint(1, n) for n in offered]
    difficulty = [rnd.gauss(0, 1.1) for _ in range(q)]
    slope = [max(0.15, rnd.gauss(1.1, 0.45)) for _ in range(q)]
    # The last question's key names a wrong answer: the able candidates
    # choose the answer that is right.
    truly = list(keys)
    if q >= 3:
        truly[q - 1] = keys[q - 1] % offered[q - 1] + 1
    keyline = "".join(str(k) for k in keys)
    start = 1767578400  # 2026-01-05 09:00 +07:00 as UTC seconds, less the offset
    with open(args.out, "w", encoding="utf-8", newline="") as f:
        f.write("\ufeff" + HEADER + "\r\n")
        for n in range(args.records):
            ability = rnd.gauss(0, 1)
            answers = []
            right = 0
            for i in range(q):
                p = 1 / (1 + math.exp(-1.7 * slope[i] * (ability - difficulty[i])))
                if rnd.random() < 0.02:
                    a = "-"
                elif rnd.random() < p:
                    a = str(truly[i])
                else:
                    wrong = [c for c in range(1, offered[i] + 1) if c != truly[i]]
                    # The first wrong answer draws the most, as a plausible one does.
                    a = str(rnd.choices(wrong, weights=[3] + [1] * (len(wrong) - 1))[0])
                answers.append(a)
                right += a == str(keys[i])
            percent = (200 * right + q) // (2 * q)
            seconds = rnd.randint(q * 20, q * 70)
            began = start + n * 97 % (86400 * 180)
            t0 = began + 7 * 3600
            t1 = t0 + seconds
            stamp = lambda t: "%04d-%02d-%02dT%02d:%02d:%02d+07:00" % civil(t)
            computer = "LAB-%02d" % (n % args.computers + 1)
            sid = str(10001 + n) if args.ids else ""
            f.write("1,%s,%s,%s,student,%s,%s,%s,%d,%d,%d,%d,%d,%s,%s\r\n" % (
                stamp(t0), stamp(t1), computer, sid, args.test_file, sha, q, right, percent,
                band_of(percent), seconds, "".join(answers), keyline))


def civil(t):
    days, rest = divmod(t, 86400)
    z = days + 719468
    era = z // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    y = yoe + era * 400
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    d = doy - (153 * mp + 2) // 5 + 1
    m = mp + 3 if mp < 10 else mp - 9
    return (y + (m <= 2), m, d, rest // 3600, rest // 60 % 60, rest % 60)


if __name__ == "__main__":
    main()
