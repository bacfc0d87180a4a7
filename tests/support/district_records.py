#!/usr/bin/env python3
"""Results folders of many schools for the district's tests and the bench.

district_records.py OUT TEST.TST KEYS SCHOOLS FILES RECORDS [SEED]

OUT/school-NNN/ gets a KHOSOB.INI naming the school, a copy of TEST.TST and
RESULTS/LAB-NN.csv (FILES of them) of RECORDS records each. The answers
follow the Rasch model: each candidate's ability from a normal distribution,
each item's difficulty spread evenly over -2..2, so that the records are a
simulated data set of known difficulties. KEYS gives the test's keys.
"""
import hashlib, math, os, random, shutil, sys

HEADER = ("format,started,ended,computer,user,student_id,test_file,test_sha256,"
          "questions,right,percent,band,seconds,answers,keys")


def band(percent):
    for bound, b in ((90, 1), (80, 2), (70, 3), (60, 4)):
        if percent >= bound:
            return b
    return 5


def main():
    out, test, keys, schools, files, records = sys.argv[1:7]
    seed = int(sys.argv[7]) if len(sys.argv) > 7 else 1
    schools, files, records = int(schools), int(files), int(records)
    rng = random.Random(seed)
    data = open(test, "rb").read()
    sha = hashlib.sha256(data).hexdigest()
    name = os.path.basename(test)
    k = len(keys)
    difficulty = [-2 + 4 * i / max(1, k - 1) for i in range(k)]
    number = 0
    for s in range(1, schools + 1):
        folder = os.path.join(out, "school-%03d" % s)
        os.makedirs(os.path.join(folder, "RESULTS"), exist_ok=True)
        with open(os.path.join(folder, "KHOSOB.INI"), "w") as ini:
            ini.write("school = โรงเรียนที่ %d\n" % s)
        shutil.copyfile(test, os.path.join(folder, name))
        shift = rng.gauss(0, 0.3)  # schools differ a little
        for f in range(1, files + 1):
            lines = [HEADER]
            for r in range(records):
                number += 1
                theta = rng.gauss(shift, 1)
                answers, right = [], 0
                for i in range(k):
                    p = 1 / (1 + math.exp(difficulty[i] - theta))
                    if rng.random() < p:
                        answers.append(keys[i])
                        right += 1
                    else:
                        answers.append(rng.choice([c for c in "1234" if c != keys[i]] + ["-"]))
                percent = (200 * right + k) // (2 * k)
                start = 9 * 3600 + (r % 50) * 60
                end = start + 600 + number % 900
                stamp = lambda t: "2026-01-05T%02d:%02d:%02d+07:00" % (t // 3600, t // 60 % 60, t % 60)
                lines.append("1,%s,%s,LAB-%02d,student,%d,%s,%s,%d,%d,%d,%d,%d,%s,%s" % (
                    stamp(start), stamp(end), f, 100000 + number, name, sha, k, right, percent,
                    band(percent), end - start, "".join(answers), keys))
            with open(os.path.join(folder, "RESULTS", "LAB-%02d.csv" % f), "w") as csv:
                csv.write("\r\n".join(lines) + "\r\n")


main()
