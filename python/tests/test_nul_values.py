# SPDX-License-Identifier: MIT
"""Values holding a NUL: every entry of the module gives what the C
interface (librvnumedit.so, through ctypes) gives for the same bytes with
their length, results, status words and errors alike."""

import ctypes
import os

import pytest

import rvnumedit
from rvnumedit import CobolPicture, NumEditPattern, cobol_edit, num_edit_str


class Error(ctypes.Structure):
    _fields_ = [("code", ctypes.c_int), ("message", ctypes.c_char * 256)]


@pytest.fixture(scope="module")
def library():
    """The C interface the module is built on (RVNUMEDIT_LIBRARY)."""
    path = os.environ.get("RVNUMEDIT_LIBRARY")
    assert path and os.path.isfile(path), "RVNUMEDIT_LIBRARY must name the built librvnumedit.so"
    lib = ctypes.CDLL(path)
    size, text, error = ctypes.c_size_t, ctypes.c_char_p, ctypes.POINTER(Error)
    out, status = ctypes.c_char_p, ctypes.POINTER(ctypes.c_uint)
    for name, flags in (("rvnumedit_edit", []), ("rvnumedit_cobol_edit", [ctypes.c_uint])):
        for suffix in ("", "_utf8"):
            function = getattr(lib, name + suffix)
            function.argtypes = [text, size, text, size] + flags + [out, size, status, error]
            function.restype = size
    for suffix in ("", "_utf8"):
        function = getattr(lib, "rvnumedit_is_plain_number" + suffix)
        function.argtypes = [text, size, error]
        function.restype = ctypes.c_int
    lib.rvnumedit_status_word.argtypes = [ctypes.c_uint]
    lib.rvnumedit_status_word.restype = ctypes.c_char_p
    return lib


def library_bytes(text):
    """A str as the _utf8 entries take it (a lone surrogate as its three
    bytes, which the module writes past a NUL), bytes as they are."""
    return text.encode("utf-8", "surrogatepass") if isinstance(text, str) else text


def c_edit(lib, cobol, value, text):
    """("ok", result, status word) or ("error", message) of the C one-shot
    edit of `value` under the pattern or picture `text`; str as UTF-8."""
    utf8 = isinstance(text, str)
    v, t = library_bytes(value), library_bytes(text)
    function = getattr(lib, ("rvnumedit_cobol_edit" if cobol else "rvnumedit_edit") +
                       ("_utf8" if utf8 else ""))
    out = ctypes.create_string_buffer(1024)
    status, error = ctypes.c_uint(), Error()
    args = [v, len(v), t, len(t)] + ([0] if cobol else [])
    length = function(*args, out, len(out), ctypes.byref(status), ctypes.byref(error))
    if error.code != 0:
        return ("error", error.message.decode("utf-8"))
    result = out.raw[:length]
    return ("ok", result.decode("utf-8") if utf8 else result,
            lib.rvnumedit_status_word(status.value).decode("ascii"))


def outcome(call, item=None):
    """The module's answer in c_edit's form; `item`: the prefix of a batch's
    error, taken off."""
    try:
        text, word = call()
    except ValueError as error:
        message = str(error)
        if item is not None:
            assert message.startswith(item) and error.index == int(item[5:-2]), message
            message = message[len(item):]
        return ("error", message)
    return ("ok", text, word)


# value, pattern: edited as str (the _utf8 entries) and, where code page 932
# holds them, as bytes. Where the routine reads a value that ends at a NUL
# otherwise than one that just ends (" \0" is no digit, " " is 0), a value
# cut at its NUL is edited wrongly.
ROUTINE = [
    pytest.param(" \0", "ZZ9", id="space-then-nul"),
    pytest.param("\x005", "ZZ9", id="nul-first"),
    pytest.param("-\x005", "--9", id="sign-then-nul"),
    pytest.param("12\x005", "ZZ9", id="digits-then-nul"),
    pytest.param("1.5\0", "ZZ9.99", id="nul-last"),
    pytest.param("  \0\0 ", "¥¥¥9", id="nuls-currency"),
    pytest.param("                 \0", "ZZ9", id="past-16-bytes"),
    pytest.param(" \0漢", "ZZ9", id="double-byte-after"),
    pytest.param("漢\0 ", "9.9", id="double-byte-before"),
    pytest.param("1\0€", "ZZ9", id="no-cp932-form-after"),
    pytest.param(" \0\ud800", "ZZ9", id="lone-surrogate-after"),
]

# value, picture: COBOL reads a value up to its NUL, and refuses one with no
# digit before it.
COBOL = [
    pytest.param(" \0", "ZZ9", id="space-then-nul"),
    pytest.param("12\0x", "ZZ9", id="digits-then-nul"),
    pytest.param("-1.5\0", "ZZ9.99-", id="nul-last"),
    pytest.param("                 7\0 ", "ZZ9", id="past-16-bytes"),
    pytest.param("1\0€", "$$9", id="no-cp932-form-after"),
    pytest.param("5\0\ud800", "ZZ9", id="lone-surrogate-after"),
]


def kinds(rows):
    """Each row as str, and as bytes where code page 932 holds it."""
    out = []
    for row in rows:
        value, text = row.values
        out.append(pytest.param(value, text, id=row.id + "-str"))
        try:
            out.append(pytest.param(value.encode("cp932"), text.encode("cp932"),
                                    id=row.id + "-bytes"))
        except UnicodeEncodeError:
            pass
    return out


ENTRIES = {
    False: (num_edit_str, NumEditPattern),
    True: (cobol_edit, CobolPicture),
}


@pytest.mark.parametrize("cobol,value,text",
                         [pytest.param(False, *p.values, id="routine-" + p.id)
                          for p in kinds(ROUTINE)] +
                         [pytest.param(True, *p.values, id="cobol-" + p.id)
                          for p in kinds(COBOL)])
def test_value_with_nul_edited_as_the_c_interface_edits_it(library, cobol, value, text):
    one_shot, compiled_type = ENTRIES[cobol]
    expected = c_edit(library, cobol, value, text)
    compiled = compiled_type(text)
    assert outcome(lambda: one_shot(value, text, status=True)) == expected
    assert outcome(lambda: compiled.edit(value, status=True)) == expected
    # In a batch, among values without a NUL, before and after it.
    plain = "7" if isinstance(value, str) else b"7"
    others = c_edit(library, cobol, plain, text)
    assert outcome(lambda: compiled.edit_many([plain, value, plain], status=True)[1],
                   "item 1: ") == expected
    if expected[0] == "ok":
        assert compiled.edit_many([value, plain] * 40, status=True) == \
            [expected[1:], others[1:]] * 40


@pytest.mark.parametrize("cobol,text", [
    pytest.param(False, "¥¥,¥¥9", id="routine-str"),
    pytest.param(False, b"\\\\,\\\\9", id="routine-bytes"),
    pytest.param(True, "¥¥,¥¥9", id="cobol-str"),
])
def test_batch_of_many_values_with_nuls(library, cobol, text):
    # Blocks of 4,096 values, and in str results of two bytes a column in
    # UTF-8, for which the first room given runs out: each call on from
    # where the last stopped must start at the right value.
    str_values = ["1234\0", "5", " \0", "12\x0034", "99999", "\0"] if not cobol else \
        ["1234\0", "5", "12\x0034", "99999\0\0", "-3\0x"]
    values = [v if isinstance(text, str) else v.encode("ascii") for v in str_values] * 1500
    results = ENTRIES[cobol][1](text).edit_many(values, status=True)
    assert results == [c_edit(library, cobol, v, text)[1:] for v in values]


# value, and the same value without its NUL when that is a plain number: the
# NUL is then what refuses it.
@pytest.mark.parametrize("value,kept", [
    (" \0", None), ("1\0", "1"), ("1\x002", "12"), ("\x001", "1"), ("12\0\ud800", None),
    (b"1\0", b"1"), (b"-1,234\0", b"-1,234"),
])
def test_value_with_nul_is_no_plain_number(library, value, kept):
    function = library.rvnumedit_is_plain_number_utf8 if isinstance(value, str) else \
        library.rvnumedit_is_plain_number
    data = library_bytes(value)
    assert function(data, len(data), ctypes.byref(Error())) == 0
    assert rvnumedit.is_plain_number(value) is False
    if kept is not None:
        assert rvnumedit.is_plain_number(kept) is True
    pattern = NumEditPattern("ZZ9" if isinstance(value, str) else b"ZZ9")
    for call, prefix in ((lambda: num_edit_str(value, pattern.pattern, strict=True), ""),
                         (lambda: pattern.edit(value, strict=True), ""),
                         (lambda: pattern.edit_many([1, value], strict=True), "item 1: ")):
        with pytest.raises(ValueError) as raised:
            call()
        assert str(raised.value) == prefix + "value %r is not a plain number" % (value,)
        assert raised.value.code == "NOT_A_NUMBER"
