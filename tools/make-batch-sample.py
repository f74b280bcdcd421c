#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a sample batch file for numedit: N lines of VALUE<TAB>PATTERN.

The cases are typical of scripts that check formats: amounts with signs,
points and commas, under patterns with Z, 9, floating signs, commas and the
yen sign. The same seed always gives the same file.

Usage: tools/make-batch-sample.py [LINES] [--seed N] > sample.tsv
"""

import argparse
import random
import sys

PATTERNS = [
    "",
    "ZZZ9",
    "ZZZZZZ9",
    "Z,ZZZ,ZZ9",
    "ZZ9.99",
    "ZZZ,ZZ9.99",
    "999999",
    "999.99",
    "---9",
    "--,---,--9",
    "--,--9.99",
    "+++,++9.99",
    "\u00a5\u00a5\u00a5,\u00a5\u00a59",
    "\\\\\\\\,\\\\9",
    "ZZ9.ZZ",
]


def make_value(rng):
    digits = str(rng.randrange(10 ** rng.randint(1, 9)))
    if rng.random() < 0.4:
        digits += "." + str(rng.randrange(100)).zfill(rng.choice([1, 2]))
    if rng.random() < 0.1:
        digits = digits.zfill(len(digits) + rng.randint(1, 3))
    if rng.random() < 0.15:
        digits = "{:,}".format(int(digits.split(".")[0])) + (
            "." + digits.split(".")[1] if "." in digits else "")
    sign = rng.choice(["", "", "", "-", "+"])
    return sign + digits


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lines", nargs="?", type=int, default=1_000_000)
    parser.add_argument("--seed", type=int, default=932)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    out = sys.stdout.buffer
    chunk = []
    for _ in range(args.lines):
        pattern = rng.choice(PATTERNS)
        value = make_value(rng)
        chunk.append((value + ("\t" + pattern if pattern or rng.random() < 0.5 else "") + "\n"))
        if len(chunk) >= 10000:
            out.write("".join(chunk).encode("utf-8"))
            chunk.clear()
    out.write("".join(chunk).encode("utf-8"))


if __name__ == "__main__":
    main()
