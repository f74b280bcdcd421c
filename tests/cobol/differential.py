#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""COBOL's numeric editing in the library against GnuCOBOL's MOVE.

Generates random valid numeric-edited pictures and values for them (about
one in seven under a program's own one-character CURRENCY SIGN IS), moves
each value into an item of its picture in a COBOL program compiled with
cobc, edits the same pairs with the library (cobol_batch), and compares the
texts byte for byte. A difference is allowed only where it is one of
GnuCOBOL's known departures from the language (tools/cobol-compare/
departures.py, which compare.py --pairs --cobol shares); any other
difference fails the run. It then checks every row of
gnucobol-departures.tsv: the library gives the language's text, cobc still
gives the text the table says it gives, and the departure the table names
explains the two.

With --sending N it also moves N numbers through sending items of every
USAGE the library reads (DISPLAY with each SIGN clause, PACKED-DECIMAL,
BINARY, COMP-5; P scaling), into random numeric-edited items, and feeds the
library the bytes GnuCOBOL stored (-fbinary-size=2-4-8, the sizes the
library takes) and the number: both must give GnuCOBOL's text, or one of
its departures.

With --dialect gnucobol-3.1 the library edits under GnuCOBOL 3.1's dialect
and must give cobc's text exactly, departures included: no difference is
allowed, and every row of gnucobol-departures.tsv must give its GNUCOBOL
3.1 column. Where cobc writes a NUL the library writes a space (docs/
cobol.md), and the comparison reads cobc's NUL as a space.

Usage: differential.py --batch PATH [--cobc PATH] [--pairs N] [--sending N]
                       [--seed S] [--departures TSV] [--keep DIR] [--show N]
                       [--dialect standard|gnucobol-3.1]
A seed of 0 takes one at random, and says which. Exit status 1 on a
difference, 2 on a usage error or a missing tool.
"""

import argparse
import random
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools" / "cobol-compare"))
import cobolprogram  # noqa: E402
from departures import Pic, departure, picture_roles, read_table  # noqa: E402

# Picture roles (departures.py): '9' 'Z' '*' '+' '-' 'CR' 'DB' 'B' '0' '/'
# 'G' (grouping symbol), '.' (decimal point), 'V', 'P', '$' (currency).


def render(roles, comma, currency="$", lower=False, counts=False, rng=None):
    """The picture text of `roles`; `comma`: DECIMAL-POINT IS COMMA."""
    out = []
    i = 0
    while i < len(roles):
        r = roles[i]
        text = {"G": "." if comma else ",", ".": "," if comma else ".", "$": currency}.get(r, r)
        if lower and r in ("Z", "B", "V", "P", "CR", "DB"):
            text = text.lower()
        j = i
        while j < len(roles) and roles[j] == r:
            j += 1
        run = j - i
        if counts and run >= 2 and len(r) == 1 and rng.random() < 0.4:
            out.append(f"{text}({run})")
            i = j
            continue
        out.append(text)
        i += 1
    return "".join(out)


def gen_picture(rng):
    comma = rng.random() < 0.15
    sign = rng.choice(["none"] * 4 + ["lead+", "lead-", "trail+", "trail-", "CR", "DB",
                                      "float+", "float-"])
    cur = rng.choice(["none", "none", "fixed", "float", "trail"])
    # GnuCOBOL 3.1 refuses a trailing currency symbol after a floating sign
    # string, which the language allows.
    if sign.startswith("float") and cur in ("float", "trail"):
        cur = "fixed"
    floating = sign[-1] if sign.startswith("float") else ("$" if cur == "float" else None)
    supp = None if floating else rng.choice([None, "Z", "Z", "*"])
    nint = rng.randint(0, 9)
    nfrac = rng.choice([0, 0, 0, 1, 2, 2, 3, 5])
    ints = []
    if floating:
        nfloat = rng.randint(2, max(2, nint + 1))
        ints = [floating] * nfloat + ["9"] * max(0, nint - nfloat + 1)
    elif supp:
        nz = rng.randint(1, max(1, nint))
        ints = [supp] * nz + ["9"] * max(0, nint - nz)
    else:
        ints = ["9"] * nint
    no_nines = "9" not in ints
    fsym = floating or supp
    fracs = []
    if nfrac:
        if fsym and no_nines and rng.random() < 0.5:
            fracs = [fsym] * nfrac
        else:
            fracs = ["9"] * nfrac
    # Now and then no integer position: every digit position right of the
    # point suppresses (.ZZ, VZZ).
    if supp and fracs and fracs[0] == supp and rng.random() < 0.3:
        ints = []
    point = "V" if rng.random() < 0.25 else "."
    # Grouping symbols every three places from the point, and now and then B,
    # 0 or / between integer places.
    body = []
    first_digit = 1 if floating else 0
    n = len(ints)
    group = rng.random() < 0.5
    for k, r in enumerate(ints):
        body.append(r)
        left = n - 1 - k
        if k >= first_digit and 0 < left and left % 3 == 0 and group:
            body.append("G")
        elif k < n - 1 and k != first_digit - 1 and rng.random() < 0.06:
            body.append(rng.choice(["B", "0", "/"]))
    pscale = None
    edits = floating or supp or sign != "none" or cur != "none"
    if edits and not fracs and ints and rng.random() < 0.08 and not (floating and len(ints) == 2):
        pscale = "right"
        body += ["P"] * rng.randint(1, 3)
        if rng.random() < 0.3:
            body.append("V")
    elif edits and not ints and nfrac and (fracs == ["9"] * nfrac or fracs[0] == supp) and \
            rng.random() < 0.3:
        pscale = "left"
        # GnuCOBOL 3.1 takes P before 'Z' or '*' only after V.
        body += ["V"] * rng.randint(fracs[0] == supp, 1) + ["P"] * rng.randint(1, 3)
        # Now and then insertion symbols between the digit positions.
        for k, r in enumerate(fracs):
            body.append(r)
            if k < len(fracs) - 1 and rng.random() < 0.15:
                body.append(rng.choice(["G", "B", "0", "/"]))
        fracs = []
    if fracs:
        body.append(point)
        for k, r in enumerate(fracs):
            body.append(r)
            if k < len(fracs) - 1 and rng.random() < 0.05:
                body.append(rng.choice(["B", "0", "/"]))
    if not any(r in ("9", "Z", "*") for r in body) and not floating:
        body = ["9"] + body
    if body and body[0] in (".", "V") and not (supp and not ints):
        body = ["9"] + body if not pscale else body
    roles = []
    # GnuCOBOL 3.1 refuses a leading P after a sign or currency symbol.
    if pscale == "left":
        cur = "none" if cur != "trail" else cur
        if sign in ("lead+", "lead-"):
            sign = "none"
    if sign in ("lead+", "lead-"):
        roles.append(sign[-1])
    if cur == "fixed":
        roles.append("$")
    if sign.startswith("float") and cur == "fixed":
        pass
    # Simple insertion before a suppression or floating string (after a
    # leading sign or currency symbol if any), which is not part of it.
    # (GnuCOBOL 3.1 refuses it before a leading P.)
    if (supp or floating) and pscale != "left" and rng.random() < 0.15:
        roles += [rng.choice(["B", "0", "/", "G"]) for _ in range(rng.randint(1, 2))]
    roles += body
    # A currency symbol at the right end, before a trailing sign if any.
    # GnuCOBOL 3.1 refuses it after P, and after 9s alone or Zs alone.
    if cur == "trail" and pscale != "right" and len(set(roles)) > 1:
        if roles[-1] == "G":
            roles.append("9")
        roles.append("$")
    # GnuCOBOL 3.1 refuses a trailing sign after P, and after a floating
    # currency string past the point; the language allows both.
    if pscale == "right" or (floating == "$" and fracs and fracs[0] == "$"):
        sign = "none"
    if sign in ("trail+", "trail-"):
        roles.append(sign[-1])
    elif sign in ("CR", "DB"):
        roles.append(sign)
    if roles[-1] in (".", "G"):
        roles.append("9")
    blank = supp != "*" and rng.random() < 0.12
    # Only 9, P and V make a numeric item, which DISPLAY shows its own way;
    # BLANK WHEN ZERO makes it numeric-edited.
    if not any(r not in ("9", "P", "V") for r in roles):
        dropped = ("P",) if blank else ("P", "V")
        roles = [r for r in roles if r not in dropped] or ["9"]
    return Pic(roles, comma, blank)


def gen_value(rng, pic):
    ints, fracs = pic.digits()
    shape = rng.random()
    if shape < 0.1:
        ni, nf = 0, 0
    elif shape < 0.75:
        ni, nf = rng.randint(0, max(0, ints)), rng.randint(0, max(0, fracs))
    else:
        ni, nf = rng.randint(0, ints + 3), rng.randint(0, fracs + 3)
    ni, nf = min(ni, 18), min(nf, 10)
    digits = "".join(rng.choice("0123456789" if rng.random() < 0.8 else "0009") for _ in
                     range(ni)) or "0"
    digits = digits.lstrip("0") or "0"
    frac = "".join(rng.choice("0123456789") for _ in range(nf))
    if shape < 0.1:
        frac = rng.choice(["", "0", "000"])
    negative = rng.random() < 0.4
    literal = ("-" if negative else "") + digits + (("," if pic.comma else ".") + frac if frac
                                                    else "")
    grouped = digits
    if len(digits) > 3 and rng.random() < 0.3:
        grouped = f"{int(digits):,}"
    body = grouped + ("." + frac if frac else "")
    form = rng.random()
    if not negative:
        text = rng.choice([body, body, "+" + body, "\\" + body, "  " + body])
    elif form < 0.6:
        text = "-" + body
    elif form < 0.8:
        text = body + "-"
    else:
        text = "\\-" + body
    return text, literal


# The one-character currency signs the generator names with CURRENCY SIGN IS
# now and then: upper case (GnuCOBOL 3.1 shows a lower-case one in upper
# case, a departure of the table) and other characters.
SIGNS = "FGHJKLMQTUWY#%&@"


def run_cobol(cobc, workdir, name, comma, items, sign=None):
    """GnuCOBOL's text of each item, (picture, blank when zero, literal), as
    bytes between its brackets; `sign` the one character of CURRENCY SIGN IS,
    or None."""
    if not items:
        return []
    text, _ = cobolprogram.edit_program(name, items, "S9(20)V9(12)", decimal_comma=comma,
                                        currency_sign=sign)
    source, binary, built = cobolprogram.build(cobc, workdir, name, text, ["-O0"])
    if built.returncode != 0:
        sys.exit(f"differential.py: cobc failed on {source}: {built.stderr.strip()[:400]}")
    out = subprocess.run([str(binary)], capture_output=True, check=True).stdout
    texts = [line[1:-1] for line in out.split(b"\n")[:-1]]
    if len(texts) != len(items):
        sys.exit(f"differential.py: {binary} printed {len(texts)} lines for {len(items)} items")
    return texts


def run_batch(batch, rows):
    """cobol_batch's line for each row; `batch` its command (a list)."""
    data = "".join("\t".join(row) + "\n" for row in rows)
    out = subprocess.run(batch, input=data.encode("latin-1"), capture_output=True,
                         check=True).stdout
    return [line for line in out.split(b"\n")[:-1]]


def compare(args, rng):
    pairs = []
    for _ in range(args.pairs):
        pic = gen_picture(rng)
        text, literal = gen_value(rng, pic)
        # A program's own currency sign, or '$' for COBOL and '$' or '\' for
        # us by the language's rules; under GnuCOBOL's dialect '$' alone, as
        # cobc refuses '\'.
        sign = rng.choice(SIGNS) if rng.random() < 0.15 else None
        backslash = args.dialect == "standard" and rng.random() < 0.5
        currency = sign or ("\\" if backslash else "$")
        lower = rng.random() < 0.1
        counts = rng.random() < 0.3
        seed = rng.random()
        cobol_picture = render(pic.roles, pic.comma, sign or "$", lower, counts,
                               random.Random(seed))
        ours_picture = render(pic.roles, pic.comma, currency, lower, counts, random.Random(seed))
        flags = (("c" if pic.comma else "") + ("b" if pic.blank else "")
                 + ("s" + sign if sign else "")) or "-"
        pairs.append((pic, text, literal, cobol_picture, ours_picture, flags, currency, sign))
    with cobolprogram.workdir(args.keep, "differential.") as workdir:
        theirs = [None] * len(pairs)
        for k, (comma, sign) in enumerate(sorted({(p[0].comma, p[7] or "") for p in pairs})):
            index = [i for i, p in enumerate(pairs) if (p[0].comma, p[7] or "") == (comma, sign)]
            items = [(pairs[i][3], pairs[i][0].blank, pairs[i][2]) for i in index]
            for i, text in zip(index, run_cobol(args.cobc, workdir, f"d{k}", comma, items,
                                                sign or None)):
                theirs[i] = text
    ours = run_batch(args.command, [(p[5], p[1], p[4]) for p in pairs])
    agree, departed, failures = 0, {}, []
    for p, mine, cob in zip(pairs, ours, theirs):
        if p[6] == "\\":
            cob = cob.replace(b"$", b"\\")
        cob = shown_by_us(args, cob)
        if mine.startswith(b"!"):
            failures.append((p, mine, cob))
            continue
        mine = mine[1:-1]
        if mine == cob:
            agree += 1
            continue
        # The departures read the currency symbol as '$'; no other column
        # of a result holds the sign's character (it is no letter of CR or DB).
        shown = p[6].encode("latin-1")
        name = explain(args, p[0], p[1], mine.replace(shown, b"$"), cob.replace(shown, b"$"))
        if name:
            departed[name] = departed.get(name, 0) + 1
        else:
            failures.append((p, mine, cob))
    signed = [p for p, mine, cob in zip(pairs, ours, theirs) if p[7]]
    print(f"{len(pairs)} pairs ({len(signed)} under a CURRENCY SIGN IS): "
          f"{agree} agree with GnuCOBOL, "
          f"{sum(departed.values())} differ where GnuCOBOL departs from the language, "
          f"{len(failures)} differ otherwise")
    for name, n in departed.items():
        print(f"  {n:6}  {name}")
    for p, mine, cob in failures[:args.show]:
        print(f"  value {p[1]!r} picture {p[4]!r} flags {p[5]}: ours {mine!r}, GnuCOBOL {cob!r}")
    return not failures


# Sending items: a numeric item of every USAGE the library reads, a number
# moved into it, then the item moved into a numeric-edited one.
SENDING_USAGES = ["", "", "", " DISPLAY", " COMP-3", " PACKED-DECIMAL", " BINARY", " COMP",
                  " COMP-4", " COMP-5", " USAGE IS COMP-3", " USAGE BINARY"]
SIGN_CLAUSES = ["", "", " SIGN LEADING", " SIGN TRAILING", " SIGN IS LEADING SEPARATE",
                " SIGN TRAILING SEPARATE CHARACTER"]


def gen_sending(rng):
    """A sending item's description, and its integer and fraction places."""
    usage = rng.choice(SENDING_USAGES)
    binary = any(word in usage for word in ("BINARY", "COMP-4", "COMP-5")) or usage == " COMP"
    # GnuCOBOL 3.1 gives a COMP-5 item of one or two digits one byte (its
    # 1-2-4-8 sizes whatever -fbinary-size), where the library takes the
    # usual two: COMP-5 items of three digits or more.
    n = rng.randint(3 if "COMP-5" in usage else 1, 18 if binary else rng.choice([9, 18, 25]))
    signed = rng.random() < 0.7
    shape = rng.random()
    nines = f"9({n})" if n > 1 and rng.random() < 0.5 else "9" * n
    # GnuCOBOL 3.1 mishandles P in binary and packed items: it stores the
    # digits of a leading P's places (MOVE 0.0123 TO SPP9 BINARY holds
    # 0.0123, where the language drops them and holds 0.003), shows other
    # bytes than digits when it edits a packed item with a trailing P, and a
    # MOVE of a number below a trailing P's scale into a binary item never
    # ends (MOVE -8 TO S99PP COMP-4). P only in DISPLAY items, then; the
    # unit tests hold P in the others.
    display = usage.strip() in ("", "DISPLAY")
    if shape < 0.08 and display:
        ps = rng.randint(1, 3)
        body = ("V" if rng.random() < 0.3 else "") + "P" * ps + nines
        places = (0, ps + n)
    elif shape < 0.16 and display:
        ps = rng.randint(1, 3)
        body = nines + "P" * ps
        places = (n + ps, 0)
    else:
        f = rng.randint(0, min(n, 6)) if rng.random() < 0.7 else 0
        body = "9" * (n - f) + ("V" + "9" * f if f else "") if f else nines
        if f == n:
            body = "V" + "9" * f
        places = (n - f, f)
    sign = rng.choice(SIGN_CLAUSES) if signed and display else ""
    return ("S" if signed else "") + body + usage + sign, places, binary


def gen_literal(rng, places, binary):
    """A numeric literal for an item of `places`: mostly one that fits, now
    and then one that loses digits at either end. GnuCOBOL 3.1 moves a
    number into a binary item modulo 2^64 before it keeps the PICTURE's
    digits: into one, at most 18 digits in all."""
    ints, fracs = places
    if rng.random() < 0.75:
        ni, nf = rng.randint(0, ints), rng.randint(0, fracs)
    else:
        ni, nf = rng.randint(0, ints + 3), rng.randint(0, fracs + 3)
    ni, nf = min(ni, 28), min(nf, 9)
    if binary:
        ni = min(ni, 18 - fracs)
        nf = min(nf, 18 - ni)
    digits = "".join(rng.choice("0123456789") for _ in range(ni)).lstrip("0") or "0"
    frac = "".join(rng.choice("0123456789") for _ in range(nf))
    return ("-" if rng.random() < 0.4 else "") + digits + ("." + frac if frac else "")


def compare_sending(args, rng):
    """GnuCOBOL's MOVE through sending items against the library's, fed the
    bytes GnuCOBOL stored (EditSending, as hexadecimal) and the number
    moved in (SendingItem::Move); the two must give one value and one text,
    and GnuCOBOL's text, or one of its departures."""
    items = [gen_sending(rng) for _ in range(max(1, args.sending // 8))]
    moves = []
    for _ in range(args.sending):
        k = rng.randrange(len(items))
        pic = gen_picture(rng)
        while pic.comma:
            pic = gen_picture(rng)
        counts = rng.random() < 0.3
        picture = render(pic.roles, False, "$", False, counts, random.Random(rng.random()))
        moves.append((k, pic, picture, gen_literal(rng, items[k][1], items[k][2])))
    text = cobolprogram.sending_program(
        "sending", [d for d, _, _ in items],
        [(k, picture, pic.blank, lit) for k, pic, picture, lit in moves])
    with cobolprogram.workdir(args.keep, "differential.") as workdir:
        source, binary, built = cobolprogram.build(args.cobc, workdir, "sending", text,
                                                   ["-O0", "-fbinary-size=2-4-8"])
        if built.returncode != 0:
            sys.exit(f"differential.py: cobc failed on {source}: {built.stderr.strip()[:400]}")
        out = subprocess.run([str(binary)], capture_output=True, check=True).stdout
    lines = out.split(b"\n")[:-1]
    if len(lines) != 2 * len(moves):
        sys.exit(f"differential.py: {binary} printed {len(lines)} lines for {len(moves)} moves")
    stored = [cobolprogram.stored_bytes(lines[2 * i][1:-1].decode()) for i in range(len(moves))]
    theirs = [lines[2 * i + 1][1:-1] for i in range(len(moves))]
    ours = run_batch(args.command, [("b" if pic.blank else "-", lit, picture, items[k][0],
                                     data.hex().upper())
                                    for (k, pic, picture, lit), data in zip(moves, stored)])
    agree, departed, failures = 0, {}, []
    for (k, pic, picture, lit), data, cob, mine in zip(moves, stored, theirs, ours):
        where = (items[k][0], lit, picture, data.hex().upper())
        if mine.startswith(b"!"):
            failures.append((where, mine.decode(errors="replace"), cob))
            continue
        fromBytes, fromNumber, read, moved = mine.split(b"\t")
        # The value GnuCOBOL stored is the one the library moves in (zero
        # with either sign), and edits the same.
        zero = (lambda v: v.lstrip(b"-").strip(b"0.") == b"")
        if read != moved and not (zero(read) and zero(moved)):
            failures.append((where, f"stored value {read.decode()}, moved {moved.decode()}", cob))
            continue
        if fromBytes != fromNumber:
            failures.append((where, f"from the bytes {fromBytes!r}, from the number "
                                    f"{fromNumber!r}", cob))
            continue
        result = fromBytes[1:-1]
        cob = shown_by_us(args, cob)
        if result == cob:
            agree += 1
            continue
        name = explain(args, pic, read.decode(), result, cob)
        if name:
            departed[name] = departed.get(name, 0) + 1
        else:
            failures.append((where, repr(result), cob))
    usages = {u.split()[-1] for d, _, _ in items for u in SENDING_USAGES if u and u in d}
    print(f"{len(moves)} moves through {len(items)} sending items "
          f"({', '.join(sorted(usages | {'DISPLAY'}))}): {agree} agree with GnuCOBOL, "
          f"{sum(departed.values())} differ where GnuCOBOL departs from the language, "
          f"{len(failures)} differ otherwise")
    for name, n in departed.items():
        print(f"  {n:6}  {name}")
    for (description, lit, picture, hexed), mine, cob in failures[:args.show]:
        print(f"  {description!r} <- {lit}, stored {hexed}, into {picture!r}: ours {mine}, "
              f"GnuCOBOL {cob!r}")
    return not failures


def shown_by_us(args, text):
    """GnuCOBOL's text as the library shows it under its dialect: a NUL,
    which no interface carries, as a space."""
    return text.replace(b"\0", b" ") if args.dialect != "standard" else text


def explain(args, pic, value, ours, theirs):
    """The departure that explains a difference, or None: under a dialect
    none does."""
    return None if args.dialect != "standard" else departure(pic, value, ours, theirs)


def check_departures(args):
    try:
        rows = read_table(args.departures)
    except ValueError as error:
        sys.exit(f"differential.py: {error}")
    ok = True
    for r in rows:
        comma = "c" in r[0].partition("s")[0]
        roles = picture_roles(r[2], comma)
        pic = Pic(roles or [], comma, "b" in r[0].partition("s")[0])
        named = departure(pic, r[1], r[3].encode(), r[4].encode()) if roles else None
        if named != r[6]:
            print(f"  departure row {r[1]!r} {r[2]!r}: explained by {named}, the table says "
                  f"{r[6]}")
            ok = False

    def program_of(flags):  # DECIMAL-POINT IS COMMA, and the CURRENCY SIGN IS
        options, _, sign = flags.partition("s")
        return "c" in options, sign

    with cobolprogram.workdir(None, "differential.") as workdir:
        for comma, sign in sorted({program_of(r[0]) for r in rows}):
            chosen = [r for r in rows if program_of(r[0]) == (comma, sign)]
            items = [(r[2], "b" in r[0].partition("s")[0],
                      r[1].replace(".", ",") if comma else r[1]) for r in chosen]
            theirs = run_cobol(args.cobc, workdir, "dt", comma, items, sign or None)
            ours = run_batch(args.command, [(r[0], r[1], r[2]) for r in chosen])
            for r, cob, mine in zip(chosen, theirs, ours):
                language, gnucobol = r[3].encode(), r[4].encode()
                want, whose = ((language, "the language") if args.dialect == "standard"
                               else (gnucobol, "GnuCOBOL 3.1's column"))
                if mine != b"[" + want + b"]":
                    print(f"  departure row {r[1]!r} {r[2]!r}: ours {mine!r}, {whose} "
                          f"{want!r}")
                    ok = False
                if cob != gnucobol:
                    print(f"  departure row {r[1]!r} {r[2]!r}: GnuCOBOL now gives {cob!r}, "
                          f"the table says {gnucobol!r}")
                    ok = False
    print(f"{len(rows)} departures from the language checked: "
          f"{'each as the table says' if ok else 'some not as the table says'}")
    return ok


def main():
    parser = argparse.ArgumentParser(prog="differential.py")
    parser.add_argument("--batch", required=True)
    parser.add_argument("--cobc", default="cobc")
    parser.add_argument("--pairs", type=int, default=3000)
    parser.add_argument("--sending", type=int, default=0)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--departures", default=str(HERE / "gnucobol-departures.tsv"))
    parser.add_argument("--keep")
    parser.add_argument("--show", type=int, default=20)
    parser.add_argument("--dialect", default="standard", choices=["standard", "gnucobol-3.1"])
    args = parser.parse_args()
    args.command = [args.batch, "--dialect", args.dialect]
    cobc = shutil.which(args.cobc)
    if not cobc:
        print(f"differential.py: {args.cobc} not found (Debian: apt-get install gnucobol3)",
              file=sys.stderr)
        return 2
    args.cobc = cobc
    seed = args.seed or random.SystemRandom().randrange(1, 2**31)
    print(f"seed {seed}, dialect {args.dialect}")
    ok = compare(args, random.Random(seed))
    if args.sending:
        ok = compare_sending(args, random.Random(seed)) and ok
    ok = check_departures(args) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
