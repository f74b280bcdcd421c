# SPDX-License-Identifier: MIT
"""Tests of COBOL's own editing in the rvnumedit module: cobol_edit and
CobolPicture, against numedit --cobol and the routine's rules for texts."""

import ast
import copy
import doctest
import json
import os
import pickle
import re
import subprocess
from decimal import Decimal

import pytest

import rvnumedit
from rvnumedit import CobolPicture, cobol_edit

HERE = os.path.dirname(__file__)

# value, picture, options: a case of each kind of insertion, suppression,
# sign, scaling and option.
CASES = [
    ("1234.5", "***,**9.99", {}),
    ("-12", "ZZ9CR", {}),
    ("-12", "ZZ9DB", {}),
    ("-1234.5", "-$$,$$9.99", {}),
    ("7", "+ZZ9", {}),
    ("251231", "99/99/99", {}),
    ("12", "¥¥¥9", {}),
    ("0", "ZZZ.ZZ", {}),
    ("0", "**.**", {}),
    ("12345", "999", {}),
    ("1.239", "9.99", {}),
    ("-0.0042", "VPP99", {}),
    ("123456", "99PP", {}),
    ("1234.5", "Z.ZZ9,99", {"decimal_comma": True}),
    ("0", "ZZ9.99", {"blank_when_zero": True}),
    ("-1", "ZZ9", {}),
    ("1.5", "X(3)9", {}),  # refused: X is no symbol here
    ("abc", "999", {}),  # refused: not a number
    ("", "999", {}),
    # CURRENCY SIGN IS: one character, or a string for a symbol, as wide as it is.
    ("5", "FFF9.99", {"currency_sign": "F"}),
    ("1234", "UU,UU9", {"currency_sign": "EUR ", "picture_symbol": "U"}),
    ("-5", "U+++9", {"currency_sign": "EUR ", "picture_symbol": "U"}),
    ("1234", "YY,YY9", {"currency_sign": "円", "picture_symbol": "Y"}),
    ("5", "$$9", {"currency_sign": "F"}),  # refused: F is then the only symbol
    ("5", "9", {"currency_sign": "Z"}),  # refused: Z is a symbol of its own
]


def numedit_cobol(numedit, value, picture, options):
    """What numedit --cobol --status prints (result, word), or its message."""
    flags = ["--decimal-comma"] * bool(options.get("decimal_comma")) + \
        ["--blank-when-zero"] * bool(options.get("blank_when_zero"))
    for keyword, option in (("currency_sign", "--currency-sign"),
                            ("picture_symbol", "--picture-symbol")):
        if keyword in options:
            flags += [option, options[keyword]]
    done = subprocess.run([numedit, "--cobol", "--status"] + flags + ["--", value, picture],
                          capture_output=True, timeout=30)
    if done.returncode != 0:  # a refused option is numedit's usage error
        message = done.stderr.decode().strip().removeprefix("numedit: ")
        return message.removesuffix(" (see numedit --help)")
    text, word = done.stdout.decode().removesuffix("\n").split("\t")
    return text, word


@pytest.mark.parametrize("value,picture,options", CASES)
def test_agrees_with_numedit_cobol(numedit, value, picture, options):
    expected = numedit_cobol(numedit, value, picture, options)
    if isinstance(expected, str):  # refused: the same message, as ValueError
        with pytest.raises(ValueError) as raised:
            cobol_edit(value, picture, **options)
        assert str(raised.value) == expected
        return
    assert cobol_edit(value, picture, status=True, **options) == expected
    assert cobol_edit(value, picture, **options) == expected[0]
    compiled = CobolPicture(picture, **options)
    assert compiled.edit(value, status=True) == expected
    assert compiled.edit_many([value] * 3, status=True) == [expected] * 3
    assert compiled.width == len(expected[0].replace("¥", "\\").encode("cp932"))


def test_bytes_pass_through():
    assert cobol_edit(b"12", b"\\\\\\9") == b" \\12"
    assert cobol_edit(b"12", b"$$$9") == b" $12"
    assert CobolPicture(b"ZZ9.99").edit(b"1.5", status=True) == (b"  1.50", "ok")
    # A byte that is no symbol is refused by its column, not converted.
    with pytest.raises(ValueError, match=r"^PICTURE: column 3: "):
        CobolPicture(b"Z9\x82\xa0")


def test_a_refused_picture_and_a_bad_value_name_their_place():
    # Each ValueError carries the C interface's name of the error as .code.
    with pytest.raises(ValueError, match=r"^PICTURE: column 3: 'Z' after '9'") as raised:
        CobolPicture("Z9Z")
    assert raised.value.code == "BAD_PICTURE"
    # The picture is refused by COBOL's rules for the options in force.
    with pytest.raises(ValueError, match=r"^PICTURE: ") as raised:
        CobolPicture("**9.99", blank_when_zero=True)
    assert raised.value.code == "BAD_PICTURE"
    compiled = CobolPicture("ZZ9")
    with pytest.raises(ValueError, match=r"^item 70: VALUE: «x» is not a number") as raised:
        compiled.edit_many(["1"] * 70 + ["x"] + ["2"] * 10)
    assert (raised.value.code, raised.value.index) == ("NOT_A_NUMBER", 70)
    with pytest.raises(ValueError, match=r"^VALUE: U\+20AC «€» at character 2") as raised:
        compiled.edit("1€")
    assert raised.value.code == "NO_CP932_FORM"
    # A NUL ends a value, as it ends a picture.
    assert compiled.edit_many(["12\x00x", 7]) == [" 12", "  7"] == \
        [cobol_edit("12\x00x", "ZZ9\x00x"), cobol_edit(7, "ZZ9")]


def test_currency_sign_of_the_pictures_kind():
    assert cobol_edit(b"1234", b"YY,YY9", currency_sign=b"\x89\x7e",
                      picture_symbol=b"Y") == b"\x89\x7e1,234"
    compiled = CobolPicture("FF9", currency_sign="F")
    assert (compiled.currency_sign, compiled.picture_symbol) == ("F", None)
    assert compiled.edit_many([5, "12"]) == [" F5", "F12"]
    # A picture that uses a character that could be a currency symbol is told
    # how to name it; what the language refuses is BAD_OPTION.
    with pytest.raises(ValueError, match=r"CURRENCY SIGN IS names another: the currency_sign "
                                         r"option\)$") as raised:
        CobolPicture("FF9")
    assert raised.value.code == "BAD_PICTURE"
    with pytest.raises(ValueError, match=r"^PICTURE SYMBOL: 'E' cannot be") as raised:
        cobol_edit("5", "EE9", currency_sign="EUR ", picture_symbol="E")
    assert raised.value.code == "BAD_OPTION"
    with pytest.raises(TypeError, match="^currency_sign must be str, as the picture is, not bytes"):
        CobolPicture("FF9", currency_sign=b"F")
    with pytest.raises(TypeError, match="^cobol_edit\\(\\): picture_symbol must be str, bytes or "
                                        "None, not int"):
        cobol_edit("5", "FF9", currency_sign="F", picture_symbol=1)


@pytest.mark.parametrize("call,message", [
    pytest.param(lambda: cobol_edit("1", b"9"),
                 "value and picture must be of one kind, not str and bytes", id="mixed"),
    pytest.param(lambda: cobol_edit(True, "9"),
                 "value must be str, bytes or a number, not bool", id="bool"),
    pytest.param(lambda: CobolPicture(None), "picture must be str or bytes, not NoneType",
                 id="none-picture"),
    pytest.param(lambda: CobolPicture("9").edit(b"1"),
                 "a str picture edits str values or numbers, not bytes", id="bytes-under-str"),
    pytest.param(lambda: CobolPicture(b"9").edit_many(["1"]),
                 "a bytes picture edits bytes values or numbers, not str", id="str-under-bytes"),
    pytest.param(lambda: CobolPicture("9").edit_many("12"),
                 "values must be an iterable of str, not a single str", id="single-str"),
    pytest.param(lambda: CobolPicture("9").edit_many([1, None]),
                 "value must be str, bytes or a number, not NoneType", id="none-in-list"),
])
def test_other_types_raise_type_error(call, message):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value) == message


class Float(float):
    """A float of another library (numpy's float64 is one)."""


class Integer:
    """An integer of another library (numpy's int64): a number through __index__."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class Column:
    """A column of numbers, as a data frame's holds them: a sequence with a length."""

    def __init__(self, values):
        self.values = values

    def __len__(self):
        return len(self.values)

    def __getitem__(self, index):
        return self.values[index]


@pytest.mark.parametrize("picture,options", [
    ("-$$,$$9.99", {}), (b"ZZZ,ZZ9.99-", {}), ("Z.ZZ9,99", {"decimal_comma": True})])
def test_numbers_edit_as_their_plain_decimal_text(picture, options):
    # As the routine takes them; under either kind of picture, and a
    # number's point is the value's point with DECIMAL-POINT IS COMMA too.
    numbers = [1234, -7, 10 ** 30, Integer(-12), 1e-05, 1234.5, -2.0, Float(0.1),
               Decimal("-1234.50"), Decimal("1.5E+3"), Decimal("1E-7")]
    texts = ["1234", "-7", "1" + "0" * 30, "-12", "0.00001", "1234.5", "-2", "0.1",
             "-1234.50", "1500", "0.0000001"]
    if isinstance(picture, bytes):
        texts = [text.encode() for text in texts]
    expected = [cobol_edit(text, picture, status=True, **options) for text in texts]
    assert [cobol_edit(number, picture, status=True, **options) for number in numbers] == expected
    compiled = CobolPicture(picture, **options)
    assert [compiled.edit(number, status=True) for number in numbers] == expected
    assert compiled.edit_many(Column(numbers * 500), status=True) == expected * 500


def test_edit_many_agrees_with_edit_across_blocks():
    compiled = CobolPicture("-$$,$$9.99")
    values = [str(n * 37 - 5000) + ".25" for n in range(9000)]
    assert compiled.edit_many(iter(values)) == [compiled.edit(value) for value in values]
    assert compiled.edit_many([]) == []


@pytest.mark.parametrize("picture,options", [
    ("$$,$$9.99", {}), (b"Z.ZZ9,99", {"decimal_comma": True}),
    ("ZZ9", {"blank_when_zero": True}),
    ("UU,UU9.99", {"currency_sign": "EUR ", "picture_symbol": "U"}),
    (b"FF9", {"currency_sign": b"F"}),
])
def test_a_picture_pickles_with_its_options(picture, options):
    compiled = CobolPicture(picture, **options)
    values = ["0", "1234.5", "-7"]
    if isinstance(picture, bytes):
        values = [value.encode() for value in values]
    for copied in (pickle.loads(pickle.dumps(compiled)), copy.deepcopy(compiled)):
        assert copied.picture == picture
        assert copied.decimal_comma == options.get("decimal_comma", False)
        assert copied.blank_when_zero == options.get("blank_when_zero", False)
        assert copied.currency_sign == options.get("currency_sign")
        assert copied.picture_symbol == options.get("picture_symbol")
        assert copied.edit_many(values) == compiled.edit_many(values)
    assert eval(repr(compiled), vars(rvnumedit)).edit_many(values) == compiled.edit_many(values)


# value, picture, options: the sending item's kinds of USAGE and SIGN, each
# form of the value, and what the item refuses. Raw values are bytes.
ITEM_CASES = [
    # A number is moved into the item first: digits it has no place for are
    # lost, and an unsigned item drops the sign.
    ("1234.567", "ZZ9.99-", {"sending": "S9(3)V99"}),
    ("-5", "ZZ9", {"sending": "9(3)"}),
    ("0.00012", "9.9(5)", {"sending": "SPPP99"}),
    ("12345D", "ZZ9.99-", {"sending": "S9(3)V99 COMP-3", "stored": "hex"}),
    (b"\x12\x34\x5d", "ZZ9.99-", {"sending": "S9(3)V99 PACKED-DECIMAL", "stored": "raw"}),
    (b"1234N", "ZZ9.99-", {"sending": "S9(3)V99", "stored": "raw"}),  # the sign over a digit
    (b"1234x", "ZZ9.99-", {"sending": "S9(3)V99", "stored": "raw"}),  # the 0x70 convention
    (b"\xf1\xf2\xf3\xf4\xd5", "ZZ9.99-",
     {"sending": "S9(3)V99", "stored": "raw", "charset": "ebcdic"}),
    (b"-0012", "ZZ9-", {"sending": "S9(4) SIGN LEADING SEPARATE", "stored": "raw"}),
    (b"12345", "ZZ9.99", {"sending": "9(3)V99", "stored": "raw", "charset": "ascii"}),
    ("FFFE", "-ZZZ,ZZ9", {"sending": "S9(4) BINARY", "stored": "hex"}),
    ("40E20100", "ZZZ,ZZ9", {"sending": "9(9) COMP-5", "stored": "hex"}),
    # Refused: a description with its column, a byte with its place, the
    # wrong number of digits.
    ("1", "ZZ9", {"sending": "S9(3) COMP-X"}),
    (b"12a4N", "ZZ9.99-", {"sending": "S9(3)V99", "stored": "raw"}),
    ("12345", "ZZ9.99-", {"sending": "S9(3)V99 COMP-3", "stored": "hex"}),
    ("F1F2F3F4D5", "ZZ9.99-", {"sending": "S9(3)V99", "stored": "hex"}),  # EBCDIC, read as ASCII
]


def numedit_from(numedit, value, picture, options):
    """What numedit --cobol --from prints for a case of ITEM_CASES, or its message."""
    flags = ["--from", options["sending"]]
    if "stored" in options:
        flags += ["--stored", options["stored"]]
    if "charset" in options:
        flags += ["--charset", options["charset"]]
    done = subprocess.run([numedit, "--cobol", "--status"] + flags + ["--", value, picture],
                          capture_output=True, timeout=30)
    if done.returncode != 0:
        return done.stderr.decode().strip().removeprefix("numedit: ")
    text, word = done.stdout.decode().removesuffix("\n").split("\t")
    return text, word


@pytest.mark.parametrize("value,picture,options", ITEM_CASES)
def test_sending_items_agree_with_numedit_from(numedit, value, picture, options):
    expected = numedit_from(numedit, value, picture, options)
    compiled = None
    if isinstance(expected, str):
        with pytest.raises(ValueError) as raised:
            cobol_edit(value, picture, **options)
        assert str(raised.value) == expected
        try:
            compiled = CobolPicture(picture, **options)
        except ValueError as refused:  # a description it refuses
            assert str(refused) == expected
            return
        with pytest.raises(ValueError) as raised:
            compiled.edit_many([value] * 70)
        assert (str(raised.value), raised.value.index) == ("item 0: " + expected, 0)
        return
    assert cobol_edit(value, picture, status=True, **options) == expected
    compiled = CobolPicture(picture, **options)
    assert compiled.edit(value, status=True) == expected
    assert compiled.edit_many([value] * 70, status=True) == [expected] * 70
    bytes_picture = CobolPicture(picture.encode(), **options)
    if not isinstance(value, bytes):
        value = value.encode()
    assert bytes_picture.edit(value, status=True) == (expected[0].encode(), expected[1])


def test_a_record_is_its_bytes_a_nul_among_them():
    # BINARY and PACKED-DECIMAL records are full of NULs, which end no
    # value here; the same bytes as hexadecimal text edit the same.
    binary = CobolPicture("-ZZZ,ZZ9", sending="S9(9) COMP", stored="raw")
    as_hex = CobolPicture(b"-ZZZ,ZZ9", sending="S9(9) COMP", stored="hex")
    numbers = [0, 1, -1, 256, 65536, -123456, 999999, 10 ** 8, -10 ** 8]
    records = [n.to_bytes(4, "big", signed=True) for n in numbers]
    expected = [cobol_edit(n, "-ZZZ,ZZ9", status=True) for n in numbers]
    assert binary.edit_many(records, status=True) == expected
    assert [binary.edit(r, status=True) for r in records] == expected
    assert [cobol_edit(r, "-ZZZ,ZZ9", sending="S9(9) COMP", stored="raw", status=True)
            for r in records] == expected
    assert as_hex.edit_many([r.hex().encode() for r in records]) == \
        [text.encode() for text, _ in expected]
    # Across blocks of the batch, and one record of the wrong size in them.
    many = records * 1000
    assert binary.edit_many(iter(many)) == [text for text, _ in expected] * 1000
    for place, wrong in ((4500, records[1][:3]), (0, b""), (3, records[2] + b"\x00")):
        with pytest.raises(ValueError, match=rf"^item {place}: STORED: {len(wrong)} bytes; "
                                             r"S9\(9\) BINARY stores 4$") as raised:
            binary.edit_many(many[:place] + [wrong] + many[place:])
        assert (raised.value.code, raised.value.index) == ("NOT_A_NUMBER", place)
    with pytest.raises(ValueError, match=r"^item 5000: STORED: byte 2: ") as raised:
        CobolPicture("ZZ9.99", sending="9(3)V99", stored="raw").edit_many(
            [b"12345"] * 5000 + [b"1\x00345"])
    assert raised.value.index == 5000


def choice_words(name):
    """The words of the choice option `name` in the interface's table, quoted."""
    with open(os.path.join(HERE, "..", "..", "common", "rvnumedit-facts.json"),
              encoding="utf-8") as file:
        (option,) = [o for o in json.load(file)["cobol_choices"] if o["python"] == name]
    return ", ".join(f"'{c['word']}'" for c in option["choices"])


@pytest.mark.parametrize("name,word", [("stored", "bytes"), ("charset", "EBCDIC"),
                                       ("dialect", "gnucobol"), ("stored", "")])
def test_a_word_an_option_does_not_take_is_named_with_those_it_takes(name, word):
    for call, make in (("cobol_edit", lambda: cobol_edit("1", "9", sending="9", **{name: word})),
                       ("CobolPicture", lambda: CobolPicture("9", sending="9", **{name: word}))):
        with pytest.raises(ValueError) as raised:
            make()
        assert str(raised.value) == \
            f"{call}(): {name}={word!r} is none of its words: {choice_words(name)}"
        assert raised.value.code == "BAD_OPTION"


@pytest.mark.parametrize("call,error,message", [
    pytest.param(lambda: cobol_edit("1234N", "ZZ9.99-", sending="S9(3)V99", stored="raw"),
                 TypeError, "cobol_edit(): with stored='raw' a value is the bytes the sending "
                 "item stores, not str", id="raw-str"),
    pytest.param(lambda: CobolPicture("ZZ9", sending="9(3)", stored="raw").edit_many(
        [b"123", "456"]), TypeError, "CobolPicture.edit_many(): with stored='raw' a value is "
        "the bytes the sending item stores, not str", id="raw-str-in-batch"),
    pytest.param(lambda: CobolPicture("ZZ9", sending="9(3)", stored="raw").edit_many(b"123"),
                 TypeError, "values must be an iterable of records (bytes), not a single bytes",
                 id="raw-single-bytes"),
    pytest.param(lambda: CobolPicture("ZZ9", sending="9(3) COMP", stored="hex").edit(7),
                 TypeError, "CobolPicture.edit(): with stored='hex' a value is the stored bytes "
                 "as hexadecimal text, not int", id="hex-number"),
    pytest.param(lambda: cobol_edit("1", "9", sending=b"9"), TypeError,
                 "cobol_edit(): sending must be str or None, not bytes", id="sending-bytes"),
    pytest.param(lambda: cobol_edit("1", "9", stored=1), TypeError,
                 "cobol_edit(): stored must be a str ('number', 'raw', 'hex'), not int",
                 id="stored-int"),
    # The library's own refusals: stored bytes and a character set are a
    # sending item's.
    pytest.param(lambda: cobol_edit(b"1", "9", stored="raw"), ValueError,
                 "VALUE FORM: stored bytes are a sending item's: give its description (sending)",
                 id="raw-without-sending"),
    pytest.param(lambda: CobolPicture("9", charset="ebcdic"), ValueError,
                 "CHARSET: the character set is a sending item's: give its description "
                 "(sending)", id="charset-without-sending"),
])
def test_the_sending_items_errors(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value) == message


def departures(name):
    """The (value, picture, the language's text, GnuCOBOL 3.1's) of the
    departure `name` in the table of GnuCOBOL's departures, without flags."""
    with open(os.path.join(HERE, "..", "..", "tests", "cobol", "gnucobol-departures.tsv"),
              encoding="utf-8") as table:
        rows = [line.rstrip("\n").split("\t") for line in table if not line.startswith("#")]
    return [(value, picture, language, gnucobol)
            for flags, value, picture, language, gnucobol, _, departure in rows
            if departure == name and flags == "-"]


@pytest.mark.parametrize("value,picture,language,gnucobol",
                         departures("lead_sign_before_currency"))
def test_the_dialect_edits_as_gnucobol_prints(value, picture, language, gnucobol):
    # A leading fixed sign before the currency symbol, shown as written.
    assert cobol_edit(value, picture, dialect="gnucobol-3.1") == gnucobol
    assert cobol_edit(value, picture, dialect="standard") == cobol_edit(value, picture) == language
    compiled = CobolPicture(picture, dialect="gnucobol-3.1")
    assert (compiled.dialect, CobolPicture(picture).dialect) == ("gnucobol-3.1", "standard")
    assert compiled.edit(value) == compiled.edit_many([value] * 70)[69] == gnucobol
    assert CobolPicture(picture.encode(), dialect="gnucobol-3.1").edit(value.encode()) == \
        gnucobol.encode()


@pytest.mark.parametrize("picture,options,values", [
    ("ZZ9.99-", {"sending": "S9(3)V99 COMP-3", "stored": "raw"}, [b"\x12\x34\x5d", b"\0\0\x0c"]),
    (b"ZZ9.99-", {"sending": "S9(3)V99", "stored": "hex", "charset": "ebcdic"},
     [b"F1F2F3F4D5", b"F0F0F0F0C0"]),
    # Pictures that GnuCOBOL 3.1 edits as the language does not.
    ("-$ZZZZ9.99", {"sending": "S9(5)V99", "dialect": "gnucobol-3.1"}, ["10", 1234]),
    ("+$$$9", {"dialect": "gnucobol-3.1", "blank_when_zero": True}, ["0", "-5"]),
])
def test_a_picture_pickles_with_its_sending_item(picture, options, values):
    compiled = CobolPicture(picture, **options)
    for copied in (pickle.loads(pickle.dumps(compiled)), copy.deepcopy(compiled),
                   eval(repr(compiled), vars(rvnumedit))):
        assert copied.sending == options.get("sending")
        assert copied.stored == options.get("stored", "number")
        assert copied.charset == options.get("charset", "ascii")
        assert copied.dialect == options.get("dialect", "standard")
        assert copied.edit_many(values, status=True) == compiled.edit_many(values, status=True)
    # A state pickled before pictures had a sending item still loads.
    old = CobolPicture.__new__(CobolPicture)
    old.__setstate__(("ZZ9", False, True, None, None))
    assert (old.blank_when_zero, old.sending, old.stored, old.edit("0")) == \
        (True, None, "number", "   ")


def test_stub_covers_the_picture():
    with open(os.path.join(os.path.dirname(rvnumedit.__file__), "rvnumedit.pyi")) as stub:
        tree = ast.parse(stub.read())
    (node,) = [node for node in tree.body
               if isinstance(node, ast.ClassDef) and node.name == "CobolPicture"]
    stubbed = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
    public = {name for name in dir(CobolPicture)
              if not name.startswith("_") or name in ("__getstate__", "__setstate__")}
    assert stubbed - {"__init__"} == public
    for name in public - {"__getstate__", "__setstate__"}:
        assert getattr(CobolPicture, name).__doc__, name


def test_the_cobol_page_examples_hold():
    with open(os.path.join(HERE, "..", "..", "docs", "cobol.md"), encoding="utf-8") as page:
        text = page.read()
    (block,) = re.findall(r"```python\n(.*?)```", text, re.S)
    test = doctest.DocTestParser().get_doctest(block, {}, "cobol.md", "docs/cobol.md", 0)
    runner = doctest.DocTestRunner()
    runner.run(test)
    assert runner.tries >= 3 and runner.failures == 0
