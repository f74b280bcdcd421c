#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""GnuCOBOL 3.1's departures from the language: the tests that tell, for a
picture, a value and the two texts (the library's, GnuCOBOL's), which of
them explains a difference. tests/cobol/differential.py holds every random
pair against them; compare.py --pairs --cobol marks each of a porter's
differing pairs with one, or as unexplained. gnucobol-departures.tsv (in
tests/cobol/) holds an example of each, with the language's text, GnuCOBOL's
and the reason, and the name of the test that explains it (TABLE, read_table).
"""

from pathlib import Path

# The table of examples, beside the differential test.
TABLE = Path(__file__).resolve().parents[2] / "tests" / "cobol" / "gnucobol-departures.tsv"

# Picture roles: '9' 'Z' '*' '+' '-' 'CR' 'DB' 'B' '0' '/' 'G' (grouping
# symbol), '.' (decimal point), 'V', 'P', '$' (currency).


class Pic:
    def __init__(self, roles, comma, blank):
        self.roles = roles
        self.comma = comma
        self.blank = blank

    def digits(self):
        """Integer and fraction digit places of the value the picture keeps."""
        floating = self.floating()
        seen_float = False
        pos = []
        for r in self.roles:
            if r in ("9", "Z", "*"):
                pos.append(r)
            elif r == floating:
                if seen_float:
                    pos.append(r)
                seen_float = True
            elif r in (".", "V"):
                pos.append(".")
        point = pos.index(".") if "." in pos else len(pos)
        ints = point
        fracs = len(pos) - point - (1 if point < len(pos) else 0)
        lp = self.roles.count("P") if self.left_p() else 0
        rp = self.roles.count("P") if not self.left_p() else 0
        if lp:
            fracs, ints = fracs + ints, 0
        return ints + rp, fracs + lp

    def left_p(self):
        return "P" in self.roles and not any(r in ("9", "Z", "*") for r in
                                             self.roles[:self.roles.index("P")])

    def floating(self):
        for sym in ("+", "-", "$"):
            if self.roles.count(sym) >= 2:
                return sym
        return None


# GnuCOBOL 3.1's departures from the language, each a test on the picture,
# the value and the two texts (currency shown as '$'). The table
# gnucobol-departures.tsv holds an example of each with the language's text.
def columns(pic):
    """The picture's role at each column of the result."""
    out = []
    for r in pic.roles:
        if r in ("V", "P"):
            continue
        out += [r] * (2 if r in ("CR", "DB") else 1)
    return out


def lead_sign_before_currency(pic, value, ours, theirs):
    """A leading fixed '+' or '-' before the currency symbol, fixed or
    floating (simple insertion between them): GnuCOBOL shows the picture's
    sign character as written, whatever the value's sign, and may show a NUL
    for the currency or take a floating string's first symbol for a digit
    position."""
    r = pic.roles
    after = [x for x in r[1:] if x not in ("B", "0", "/", "G")]
    return len(r) > 2 and r[0] in ("+", "-") and after[:1] == ["$"]


def insertion_in_suppression(pic, value, ours, theirs):
    """'0' or '/' inside or right after a zero suppression or floating
    string: GnuCOBOL shows it even where the digits left of it are
    suppressed; the language replaces it as it replaces the zeros."""
    cols = columns(pic)
    if "0" not in cols and "/" not in cols:
        return False
    symbols = {ord(c) for c in "+-$"} if pic.floating() else set()

    def strip(text):
        rest = bytes(c for c, role in zip(text, cols) if role not in ("0", "/")
                     and c not in symbols)
        return rest.replace(b" ", b"").replace(b"*", b"")

    return strip(ours) == strip(theirs)


def value_digits(value):
    """The value's integer and fraction digits."""
    body = value.strip().strip("+-\\$").replace(",", "")
    whole, _, frac = body.partition(".")
    return whole.lstrip("+-\\$"), frac


def overflow_starts_significance(pic, value, ours, theirs):
    """A value that loses high-order digits other than zero: GnuCOBOL ends zero
    suppression at the lost digits, so the kept leading zeros show (and a
    floating string's leftmost place may hold one); the language suppresses
    the zeros the item keeps."""
    ints, _ = pic.digits()
    whole, _ = value_digits(value)
    lost = whole[:max(0, len(whole) - ints)]
    if not lost.strip("0"):
        return False
    first = next((i for i, c in enumerate(ours) if chr(c) in "123456789"), len(ours))
    return ours[first:] == theirs[first:]


def zero_after_truncation(pic, value, ours, theirs):
    """A value other than zero that keeps only zeros in the item: GnuCOBOL
    edits it as the value it was (its sign, no all-space or all-'*' item);
    the language edits the zero the item holds."""
    whole, frac = value_digits(value)
    return bool((whole + frac).strip("0")) and not any(chr(c) in "123456789" for c in ours)


def currency_before_trailing_sign(pic, value, ours, theirs):
    """A floating currency string right before a trailing sign: GnuCOBOL takes
    its last symbol for a trailing currency symbol."""
    r = pic.roles
    return len(r) > 2 and r[-1] in ("+", "-") and r[-2] == "$" and pic.floating() == "$"


def leading_p_with_sign(pic, value, ours, theirs):
    """P at the left of the digit positions with a trailing sign or currency
    symbol, suppression or insertion: GnuCOBOL takes the wrong digits, and
    may show a digit in the sign's or the currency symbol's place."""
    r = pic.roles
    return pic.left_p() and (r[-1] in ("+", "-", "CR", "DB") or "$" in r[-2:] or
                             any(x in r for x in ("Z", "*", "B", "0", "/", "G")))


def widened_by_blank_when_zero(pic, value, ours, theirs):
    """BLANK WHEN ZERO on a picture of 9s and V: GnuCOBOL makes the item one
    column wider, and shows a '0' there at the right (a space for zero)."""
    r = pic.roles
    if not pic.blank or "V" not in r or set(r) - {"9", "V"}:
        return False
    return theirs[:-1] == ours and theirs[-1:] in (b"0", b" ")


DEPARTURES = [leading_p_with_sign, lead_sign_before_currency, insertion_in_suppression,
              zero_after_truncation, overflow_starts_significance, currency_before_trailing_sign,
              widened_by_blank_when_zero]


# Departures that change given columns the same way whatever else the pair
# shows: each returns ours as GnuCOBOL shows it in those columns, or None
# where the picture has none. A pair may show several, and one of the
# DEPARTURES besides.
def comma_before_digits(pic, ours):
    """A grouping symbol left of every digit position (and of a floating
    string): GnuCOBOL shows a space, even under '*'; the language shows it,
    since it is no part of any suppression or floating string."""
    cols = columns(pic)
    floating = pic.floating()
    first = next((i for i, r in enumerate(cols) if r in ("9", "Z", "*") or r == floating),
                 len(cols))
    return replaced(ours, [i for i in range(first) if cols[i] == "G"], b" ")


def currency_before_credit_as_zero(pic, ours):
    """A currency symbol at the right end before CR or DB, in a picture with
    a decimal point or V: GnuCOBOL shows '0' in its place."""
    r = pic.roles
    if len(r) < 3 or r[-1] not in ("CR", "DB") or r[-2] != "$" or not {".", "V"} & set(r):
        return None
    return replaced(ours, [len(ours) - 3], b"0")


def blank_in_fraction_as_zero(pic, ours):
    """Every digit position suppressing or floating, and the value's first
    digit other than zero right of the point: GnuCOBOL shows '0' for a B
    between the point and that digit, which the language shows as a space."""
    cols = columns(pic)
    point = point_column(pic)
    if "9" in cols or point is None:
        return None
    first = next((i for i, c in enumerate(ours) if chr(c) in "123456789"), point)
    return replaced(ours, [i for i in range(point, first) if cols[i] == "B"], b"0")


def point_column(pic):
    """The column of the decimal point, or right of V; None without either."""
    column = 0
    for r in pic.roles:
        if r in (".", "V"):
            return column
        column += {"V": 0, "P": 0, "CR": 2, "DB": 2}.get(r, 1)
    return None


def replaced(text, at, byte):
    """`text` with the bytes at `at` replaced by `byte`; None if `at` is empty."""
    if not at:
        return None
    out = bytearray(text)
    for i in at:
        out[i:i + 1] = byte
    return bytes(out)


RESHAPES = [comma_before_digits, currency_before_credit_as_zero, blank_in_fraction_as_zero]


def departure(pic, value, ours, theirs):
    """The names of GnuCOBOL's departures that explain the pair, or None."""
    for test in DEPARTURES:
        if test(pic, value, ours, theirs):
            return test.__name__
    shapes = [(reshape.__name__, reshape) for reshape in RESHAPES]
    for mask in range(1, 1 << len(shapes)):
        shown, names = ours, []
        for k, (name, reshape) in enumerate(shapes):
            if mask >> k & 1:
                shown = reshape(pic, shown)
                names.append(name)
                if shown is None:
                    break
        if shown is None:
            continue
        if shown == theirs:
            return " and ".join(names)
        for test in DEPARTURES:
            if test(pic, value, shown, theirs):
                return " and ".join(names + [test.__name__])
    return None


def picture_roles(text, comma=False, currency="$\\\u00a5"):
    """The roles of a picture's text, repeat counts spelled out, or None for
    a text that is not a numeric-edited picture of these symbols. `comma`:
    DECIMAL-POINT IS COMMA; `currency`: the characters that are its
    currency symbol."""
    roles = []
    i = 0
    upper = text.upper()
    while i < len(text):
        c = upper[i]
        if text[i] in currency:
            roles.append("$")
        elif c in ("C", "D"):
            if upper[i + 1:i + 2] != ("R" if c == "C" else "B"):
                return None
            roles.append(c + upper[i + 1])
            i += 1
        elif c == "(":
            close = text.find(")", i)
            if not roles or close < 0 or not text[i + 1:close].isdigit():
                return None
            count = int(text[i + 1:close])
            if count < 1 or count > 10000:
                return None
            roles += [roles[-1]] * (count - 1)
            i = close
        elif c in ",.":
            roles.append("G" if (c == ",") != comma else ".")
        elif c in "9Z*+-B0/VP":
            roles.append(c)
        else:
            return None
        i += 1
    return roles or None


def read_table(path=TABLE):
    """The rows of the table: FLAGS, VALUE, PICTURE, the language's text,
    GnuCOBOL's, the reason and the name of the departure that explains it."""
    rows = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 7:
            raise ValueError(f"{path}: expected 7 fields: {line!r}")
        rows.append(fields)
    return rows


def reason(name, rows=None):
    """The table's reason for the departure `name` (several joined by " and
    " take each one's), or the name itself where the table has none."""
    rows = read_table() if rows is None else rows
    reasons = {row[6]: row[5] for row in reversed(rows)}
    return "; ".join(reasons.get(part, part) for part in name.split(" and "))
