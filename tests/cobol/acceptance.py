#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Which numeric-edited pictures GnuCOBOL 3.1 compiles, against the library
under its dialect.

Generates random pictures from a seed, valid ones and nearly valid ones
(a symbol added, dropped, changed or moved; now and then symbols at
random), with every symbol of a numeric-edited picture, repeat counts,
lower case, DECIMAL-POINT IS COMMA, a program's own CURRENCY SIGN IS and
BLANK WHEN ZERO. It declares an item of each in COBOL programs, one item a
line, translates them with cobc -C (which names the line of each error),
asks the library (cobol_accept) whether it compiles each under the
dialect of GnuCOBOL 3.1, and fails on any picture the two do not both take
or both refuse. Where the library refuses a picture by one of the dialect's
own rules, its reason must be cobc's first message for that item.

With --dialect standard it holds the language's rules against cobc
instead, and prints where they part (the dialect's rules come from there).

With --batch PATH (cobol_batch) it also moves a few values into each
picture that the dialect takes and the language refuses, with cobc and with
the library under the dialect, and fails where the texts differ.

Usage: acceptance.py --accept PATH [--batch PATH] [--cobc PATH] [--pictures N] [--seed S]
                     [--dialect gnucobol-3.1|standard] [--keep DIR] [--show N]
A seed of 0 takes one at random, and says which. Exit status 1 on a
disagreement, 2 on a usage error or a missing tool.
"""

import argparse
import collections
import random
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools" / "cobol-compare"))
import cobolprogram  # noqa: E402

# Roles: '9' 'Z' '*' '+' '-' 'CR' 'DB' 'B' '0' '/' 'G' (grouping symbol),
# '.' (decimal point), 'V', 'P', '$' (the currency symbol).
ROLES = ["9", "Z", "*", "+", "-", "CR", "DB", "B", "0", "/", "G", ".", "V", "P", "$"]
# One-character currency signs of CURRENCY SIGN IS.
SIGNS = "FGHJKLMQTUWY#%&@fq"
# What the library says after its reason when a rule of the dialect refuses.
DIALECT_MARK = " (GnuCOBOL 3.1 refuses it"


def insertions(rng, most):
    return [rng.choice(["B", "0", "/", "G"]) for _ in range(rng.randint(0, most))]


def run(rng, role, low, high):
    return [role] * rng.randint(low, high)


def structured(rng):
    """A picture built from its parts, each part chosen on its own, so
    that most are pictures the language takes and many are not."""
    roles = []
    lead = rng.choice([[], [], [], ["+"], ["-"], ["$"], ["$"], ["+", "$"], ["-", "$"],
                       ["$", "+"], ["$", "-"]])
    roles += lead
    if rng.random() < 0.15:
        roles += insertions(rng, 2)
    body = rng.choice(["9", "Z", "*", "float+", "float-", "float$", "Z9", "*9", "float9"])
    nint = rng.randint(0, 8)
    if body.startswith("float"):
        sym = body[-1] if body != "float9" else rng.choice("+-$")
        ints = run(rng, sym, 1, 6) + (run(rng, "9", 0, 3) if body == "float9" or
                                      rng.random() < 0.4 else [])
    elif len(body) == 2:
        ints = run(rng, body[0], 1, 5) + run(rng, "9", 1, 4)
    else:
        ints = run(rng, body, 0 if rng.random() < 0.2 else 1, max(1, nint))
    group = rng.random() < 0.3
    for k, r in enumerate(ints):
        roles.append(r)
        left = len(ints) - 1 - k
        if group and left and left % 3 == 0:
            roles.append("G")
        elif left and rng.random() < 0.05:
            roles.append(rng.choice(["B", "0", "/"]))
    pscale = rng.random()
    if pscale < 0.08:
        roles += run(rng, "P", 1, 3)
    if rng.random() < 0.55:
        point = rng.choice([".", ".", "V"])
        if pscale >= 0.08 and pscale < 0.14:
            roles += [point] + run(rng, "P", 1, 3) if point == "V" or rng.random() < 0.5 \
                else run(rng, "P", 1, 2) + [point]
        else:
            roles.append(point)
        frac = rng.choice(["9", "9", "same", "mixed"])
        sym = ints[0] if ints and ints[0] in "Z*+-$" and len(ints[0]) == 1 else "Z"
        n = rng.randint(1, 4)
        if frac == "9":
            fr = ["9"] * n
        elif frac == "same":
            fr = [sym] * n
        else:
            fr = [rng.choice(["9", sym])] * n
        for k, r in enumerate(fr):
            roles.append(r)
            if k < n - 1 and rng.random() < 0.05:
                roles.append(rng.choice(["B", "0", "/"]))
    elif pscale >= 0.08 and pscale < 0.12:
        roles = (lead + ["V"] if rng.random() < 0.5 else lead) + run(rng, "P", 1, 3) + \
            roles[len(lead):]
    trail = rng.choice([[], [], [], ["+"], ["-"], ["CR"], ["DB"], ["$"], ["$", "+"],
                        ["$", "-"], ["$", "CR"], ["$", "DB"], ["+", "$"]])
    if roles and roles[-1] in (".", "G") and rng.random() < 0.8:
        roles.append("9")
    roles += trail
    return roles or ["9"]


def mutate(rng, roles):
    roles = list(roles)
    for _ in range(rng.randint(1, 2)):
        at = rng.randrange(len(roles) + 1)
        what = rng.random()
        if what < 0.35 or not roles:
            roles.insert(at, rng.choice(ROLES))
        elif what < 0.55 and len(roles) > 1:
            del roles[min(at, len(roles) - 1)]
        elif what < 0.8:
            roles[min(at, len(roles) - 1)] = rng.choice(ROLES)
        elif len(roles) > 1:
            i = min(at, len(roles) - 2)
            roles[i], roles[i + 1] = roles[i + 1], roles[i]
    return roles or ["9"]


def gen_roles(rng):
    shape = rng.random()
    if shape < 0.02:
        # A numeric item near its most digits.
        roles = run(rng, "9", 1, 45)
        at = rng.randint(0, len(roles))
        extra = rng.choice([[], ["V"], ["P"] * rng.randint(1, 9)])
        return roles[:at] + extra + roles[at:]
    if shape < 0.12:
        return [rng.choice(ROLES) for _ in range(rng.randint(1, 6))]
    roles = structured(rng)
    return mutate(rng, roles) if shape < 0.6 else roles


def render(rng, roles, comma, currency):
    """The picture text of `roles`, with lower case and repeat counts now
    and then."""
    lower = rng.random() < 0.1
    counts = rng.random() < 0.3
    out = []
    i = 0
    while i < len(roles):
        r = roles[i]
        text = {"G": "." if comma else ",", ".": "," if comma else ".", "$": currency}.get(r, r)
        if lower and r in ("Z", "B", "V", "P", "CR", "DB"):
            text = text.lower() if rng.random() < 0.8 else text[0] + text[1:].lower()
        j = i
        while j < len(roles) and roles[j] == r:
            j += 1
        if counts and len(r) == 1 and (j - i >= 2 or rng.random() < 0.05):
            # Now and then a run in two parts: "P(2)P", "9PP(2)".
            split = rng.randint(i + 1, j - 1) if j - i >= 2 and rng.random() < 0.2 else j
            out.append(f"{text}({split - i})" if rng.random() < 0.7 else text * (split - i))
            if split < j:
                out.append(f"{text}({j - split})" if rng.random() < 0.5 else text * (j - split))
            i = j
            continue
        if r in ("CR", "DB") and rng.random() < 0.05:
            text += rng.choice(["(1)", "(01)", "(2)"])
        out.append(text)
        i += 1
    return "".join(out)


def gen_case(rng):
    """(picture, comma, blank, sign, roles): a picture, the program's options
    and the picture's roles."""
    comma = rng.random() < 0.15
    sign = rng.choice(SIGNS) if rng.random() < 0.12 else None
    blank = rng.random() < 0.12
    roles = gen_roles(rng)
    currency = sign or "$"
    if sign and rng.random() < 0.05:
        currency = "$"  # not the program's currency symbol
    picture = render(rng, roles, comma, currency)
    # A COBOL program reads a period or comma that ends a PICTURE as
    # punctuation: no item has such a picture, and the library refuses it;
    # written with a repeat count it is none.
    if picture[-1] in ",." and rng.random() < 0.5:
        picture += "(1)"
    while picture[-1] in ",.":
        picture += "9"
    return picture, comma, blank, sign, roles


def known_class(roles):
    """The class of pictures that cobc compiles and the dialect still
    refuses, its MOVE into them printing no edit the library follows, that
    `roles` belong to; None for none."""
    floating = [r for r in ("+", "-", "$") if roles.count(r) >= 2]
    if "P" in roles and not floating and not any(r in ("9", "Z", "*") for r in roles):
        return "no digit position but P"
    points = [i for i, r in enumerate(roles) if r in (".", "V")]
    # The point first and then only the string ("V++", ".$$") the dialect takes.
    if floating and points and roles.index(floating[0]) > points[0] and \
            not (points[0] == 0 and all(r == floating[0] for r in roles[1:])):
        return "a floating string wholly right of the decimal point, more than it"
    return None


ERROR = re.compile(r"^[^:]*\.cob:(\d+): error: (.*)$")


def cobc_errors(cobc, workdir, name, comma, sign, items):
    """cobc's errors for each item, (picture, blank when zero): a list of
    messages each, empty for an item it took."""
    data = [f"01 E-{n + 1} PIC {picture}{' BLANK WHEN ZERO' if blank else ''}."
            for n, (picture, blank) in enumerate(items)]
    text = cobolprogram.program(name, data, [], comma, sign or None)
    first = text.split("\n").index(data[0]) + 1
    source = Path(workdir) / f"{name}.cob"
    source.write_text(text, encoding="latin-1")
    done = subprocess.run([cobc, "-C", "-free", "-fmax-errors=100000", "-o",
                           str(source.with_suffix(".c")), str(source)],
                          capture_output=True, text=True, errors="replace")
    errors = collections.defaultdict(list)
    for line in done.stderr.splitlines():
        m = ERROR.match(line)
        if m:
            errors[int(m.group(1))].append(m.group(2))
    if set(errors) - set(range(first, first + len(items))) or \
            (done.returncode != 0) != bool(errors):
        sys.exit(f"acceptance.py: cobc's messages on {source} are not one item's each "
                 f"(status {done.returncode}): {done.stderr.strip()[:400]}")
    return [errors.get(first + n, []) for n in range(len(items))]


def cobc_verdicts(cobc, workdir, cases):
    """cobc's errors for each case: a list of messages, empty when it
    compiles the item. cobc checks some things (BLANK WHEN ZERO with '*')
    only in a program without errors of syntax, so the items it took are
    compiled again, on their own, until it takes them all."""
    verdicts = [[] for _ in cases]
    groups = collections.defaultdict(list)
    for i, (_, comma, _, sign, _) in enumerate(cases):
        groups[comma, sign or ""].append(i)
    for k, ((comma, sign), index) in enumerate(sorted(groups.items())):
        for attempt in range(1, 10):
            found = cobc_errors(cobc, workdir, f"a{k}r{attempt}", comma, sign,
                                [(cases[i][0], cases[i][2]) for i in index])
            for i, errors in zip(index, found):
                verdicts[i] = errors
            index = [i for i, errors in zip(index, found) if not errors]
            if len(index) == len(found) or not index:
                break
        else:
            sys.exit("acceptance.py: cobc still finds new errors after 9 compilations")
    return verdicts


def library_verdicts(accept, cases, dialect):
    rows = []
    for picture, comma, blank, sign, _ in cases:
        flags = ("g" if dialect else "") + ("c" if comma else "") + ("b" if blank else "")
        flags = (flags or "-") + ("s" + sign if sign else "")
        rows.append(f"{flags}\t{picture}\n")
    out = subprocess.run([accept], input="".join(rows).encode("latin-1"), capture_output=True,
                         check=True).stdout.decode("latin-1").split("\n")[:-1]
    if len(out) != len(cases):
        sys.exit(f"acceptance.py: {accept} printed {len(out)} lines for {len(cases)} pictures")
    return [None if line.startswith("=") else line[1:] for line in out]


# The values moved into each picture that the dialect takes and the
# language refuses.
VALUES = ["0", "1.5", "-0.25", "7", "123", "-98765.4321", "0.004"]


def check_edits(cobc, batch, workdir, cases, show):
    """Moves VALUES into an item of each of `cases` with cobc and edits them
    with the library under the dialect (cobol_batch): the texts must be
    one. Returns the moves and the differences."""
    moves = [(case, value) for case in cases for value in VALUES]
    theirs = {}
    groups = collections.defaultdict(list)
    for k, (case, _) in enumerate(moves):
        groups[case[1], case[3] or ""].append(k)
    for n, ((comma, sign), index) in enumerate(sorted(groups.items())):
        items = [(moves[k][0][0], moves[k][0][2],
                  moves[k][1].replace(".", ",") if comma else moves[k][1]) for k in index]
        text, _ = cobolprogram.edit_program(f"e{n}", items, "S9(20)V9(12)", comma, sign or None)
        source, binary, built = cobolprogram.build(cobc, workdir, f"e{n}", text, ["-O0"])
        if built.returncode != 0:
            sys.exit(f"acceptance.py: cobc failed on {source}: {built.stderr.strip()[:400]}")
        out = subprocess.run([str(binary)], capture_output=True, check=True).stdout
        # Where cobc writes a NUL the dialect shows a space.
        for k, line in zip(index, out.split(b"\n")):
            theirs[k] = line.replace(b"\0", b" ")
    rows = []
    for case, value in moves:
        flags = ("c" if case[1] else "") + ("b" if case[2] else "")
        rows.append(f"{flags or '-'}{'s' + case[3] if case[3] else ''}\t{value}\t{case[0]}\n")
    ours = subprocess.run([batch, "--dialect", "gnucobol-3.1"],
                          input="".join(rows).encode("latin-1"), capture_output=True,
                          check=True).stdout.split(b"\n")
    differ = [(moves[k], ours[k], theirs.get(k)) for k in range(len(moves))
              if ours[k] != theirs.get(k)]
    for ((case, value), mine, cob) in differ[:show]:
        print(f"  {value} into {describe(case)}: ours {mine!r}, cobc {cob!r}")
    return len(moves), differ


def describe(case):
    picture, comma, blank, sign, _ = case
    options = [o for o, on in (("DECIMAL-POINT IS COMMA", comma), ("BLANK WHEN ZERO", blank),
                               (f'CURRENCY SIGN IS "{sign}"', sign)) if on]
    return repr(picture) + (f" ({', '.join(options)})" if options else "")


def main():
    parser = argparse.ArgumentParser(prog="acceptance.py")
    parser.add_argument("--accept", required=True)
    parser.add_argument("--batch")
    parser.add_argument("--cobc", default="cobc")
    parser.add_argument("--pictures", type=int, default=5000)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--dialect", choices=["gnucobol-3.1", "standard"],
                        default="gnucobol-3.1")
    parser.add_argument("--keep")
    parser.add_argument("--show", type=int, default=20)
    args = parser.parse_args()
    cobc = shutil.which(args.cobc)
    if not cobc:
        print(f"acceptance.py: {args.cobc} not found (Debian: apt-get install gnucobol3)",
              file=sys.stderr)
        return 2
    seed = args.seed or random.SystemRandom().randrange(1, 2**31)
    print(f"seed {seed}")
    rng = random.Random(seed)
    cases = [gen_case(rng) for _ in range(args.pictures)]
    dialect = args.dialect == "gnucobol-3.1"
    ours = library_verdicts(args.accept, cases, dialect)
    with cobolprogram.workdir(args.keep, "acceptance.") as workdir:
        theirs = cobc_verdicts(cobc, workdir, cases)
        edits, edits_differ = 0, []
        if dialect and args.batch:
            # The pictures the dialect takes, cobc too, and the language not.
            language = library_verdicts(args.accept, cases, False)
            taken = {c[:4]: c for c, cob, mine, std in zip(cases, theirs, ours, language)
                     if not cob and mine is None and std is not None}
            edits, edits_differ = check_edits(cobc, args.batch, workdir, list(taken.values()),
                                              args.show)
            print(f"{len(taken)} pictures the dialect takes and the language refuses: "
                  f"{edits} moves, {len(edits_differ)} edited otherwise than cobc's MOVE")
    both, refused, only_cobc, only_ours, wrong_reason = 0, 0, [], [], []
    known = collections.Counter()
    for case, cob, mine in zip(cases, theirs, ours):
        if not cob and mine is None:
            both += 1
        elif cob and mine is not None:
            refused += 1
            reason, mark, _ = mine.partition(DIALECT_MARK)
            reason = reason.split(": ", 2)[-1]
            if mark and reason != cob[0]:
                wrong_reason.append((case, cob, mine))
        elif cob:
            only_cobc.append((case, cob, mine))
        elif dialect and known_class(case[4]):
            known[known_class(case[4])] += 1
        else:
            only_ours.append((case, cob, mine))
    print(f"{len(cases)} pictures under the {args.dialect} rules: {both} compiled by both, "
          f"{refused} refused by both, {len(only_cobc)} refused by cobc alone, "
          f"{len(only_ours)} refused by the library alone, {len(wrong_reason)} refused by the "
          f"dialect for another reason than cobc's first")
    for name, n in known.items():
        print(f"  {n:6}  compiled by cobc alone, known: {name}")
    for title, rows in (("refused by cobc alone", only_cobc),
                        ("refused by the library alone", only_ours),
                        ("refused for another reason", wrong_reason)):
        if not rows:
            continue
        print(f"{title}:")
        if not dialect:
            tally = collections.Counter(cob[0] if cob else mine.split(": ", 2)[-1]
                                        for _, cob, mine in rows)
            for reason, n in tally.most_common():
                print(f"  {n:6}  {reason}")
        for case, cob, mine in rows[:args.show]:
            print(f"  {describe(case)}: cobc {cob or 'compiles it'}; ours {mine or 'compiles it'}")
    return 0 if not (only_cobc or only_ours or wrong_reason or edits_differ) else 1


if __name__ == "__main__":
    sys.exit(main())
