# SPDX-License-Identifier: MIT
"""Numeric editing after the manner of a COBOL numeric-edited picture.

str texts are converted to and from code page 932 as the numedit command
converts them; bytes texts are code page 932, untouched.
"""

from decimal import Decimal
from typing import AnyStr, Generic, Iterable, Literal, NamedTuple, SupportsIndex, overload

# A number, edited as the plain decimal text of its exact value (never an
# exponent); NaN and the infinities raise ValueError, bool TypeError.
Number = int | SupportsIndex | float | Decimal

# What an edit did that its result may not show.
# The first that holds, in this order.
StatusWord = Literal["overflow", "no-sign-room", "sign-lost", "truncated", "ok"]

@overload
def num_edit_str(value: AnyStr | Number, pattern: AnyStr, *, status: Literal[False] = ...,
                 strict: bool = ...) -> AnyStr:
    """Edits `value` under `pattern` (both str, or both bytes, or a number under either).

    With strict=True, a value that is not a plain number raises ValueError."""
@overload
def num_edit_str(value: AnyStr | Number, pattern: AnyStr, *, status: Literal[True],
                 strict: bool = ...) -> tuple[AnyStr, StatusWord]: ...
def is_plain_number(value: str | bytes) -> bool:
    """True when `value` is a plain number, which the routine edits as it reads."""

def edit_batch(block: bytes, *, start: bool = True, raw: bool = False, status: bool = False,
               strict: bool = False, header: bool = False,
               pattern: str | bytes | None = None) -> tuple[bytes, int, list[tuple[int, str]]]:
    """Edits the lines of `block` as numedit --batch edits its input:
    (results, lines read, [(line within the block, problem)]).

    Line 0 is a problem of the whole input (UTF-16), which then has no results."""

def edit_batch_to(fd: int, block: bytes, *, start: bool = True, raw: bool = False,
                  status: bool = False, strict: bool = False, header: bool = False,
                  pattern: str | bytes | None = None) -> tuple[int, list[tuple[int, str]]]:
    """Edits the lines of `block` as edit_batch does, writing the results to
    the file descriptor `fd` rather than returning them: (lines read,
    [(line within the block, problem)]).

    Line 0 is a problem of the whole input (UTF-16), which then writes nothing."""

class NumEditPattern(Generic[AnyStr]):
    """A pattern analysed once, to edit many values of its own kind."""

    def __init__(self, pattern: AnyStr) -> None: ...
    @overload
    def edit(self, value: AnyStr | Number, *, status: Literal[False] = ...,
             strict: bool = ...) -> AnyStr:
        """The edited text of `value`; with status=True, (text, status word).

        With strict=True, a value that is not a plain number raises ValueError."""
    @overload
    def edit(self, value: AnyStr | Number, *, status: Literal[True],
             strict: bool = ...) -> tuple[AnyStr, StatusWord]: ...
    @overload
    def edit_many(self, values: Iterable[AnyStr | Number], *,
                  status: Literal[False] = ..., strict: bool = ...) -> list[AnyStr]:
        """The edited texts of `values`, in order; the GIL is released while editing.

        With strict=True, a value that is not a plain number raises ValueError naming its index."""
    @overload
    def edit_many(self, values: Iterable[AnyStr | Number], *,
                  status: Literal[True], strict: bool = ...) -> list[tuple[AnyStr, StatusWord]]: ...
    @property
    def width(self) -> int:
        """Width of every result, in code page 932 bytes."""
    @property
    def pattern(self) -> AnyStr:
        """The pattern as it was given."""
    def __getstate__(self) -> tuple[AnyStr]: ...
    def __setstate__(self, state: tuple[AnyStr]) -> None: ...

class Warning(NamedTuple):
    """A pattern warning: where it starts and what the routine does there."""
    column: int  # 1-based byte column of the code page 932 pattern
    text: str  # one line of ASCII

class Limits(NamedTuple):
    """A pattern's limits, as numedit --probe shows them."""
    width: int
    integer_digits: int | None  # None: not even 0 fits
    negative_digits: int | None  # None: no value below zero fits
    fraction_digits: int
    integer_positions: bool  # False: integer digits are lost, no '*' shown
    floating_sign: bool
    floating_currency: bool
    rows: list[tuple[str | bytes, str | bytes, StatusWord]]  # value, result, status word

def lint(pattern: str | bytes) -> list[Warning]:
    """What in `pattern` does not mean what it seems, as numedit --lint says it."""
def probe(pattern: str | bytes) -> Limits:
    """The limits of `pattern`, as numedit --probe shows them."""

@overload
def cobol_edit(value: AnyStr, picture: AnyStr, *, decimal_comma: bool = ...,
               blank_when_zero: bool = ..., status: Literal[False] = ...) -> AnyStr:
    """Edits `value` under the numeric-edited `picture` by COBOL's own rules."""
@overload
def cobol_edit(value: AnyStr, picture: AnyStr, *, decimal_comma: bool = ...,
               blank_when_zero: bool = ..., status: Literal[True]) -> tuple[AnyStr, StatusWord]: ...

class CobolPicture(Generic[AnyStr]):
    """A COBOL picture compiled once, to edit many values of its own kind."""

    def __init__(self, picture: AnyStr, *, decimal_comma: bool = ...,
                 blank_when_zero: bool = ...) -> None: ...
    @overload
    def edit(self, value: AnyStr, *, status: Literal[False] = ...) -> AnyStr:
        """The edited text of `value`; with status=True, (text, status word)."""
    @overload
    def edit(self, value: AnyStr, *, status: Literal[True]) -> tuple[AnyStr, StatusWord]: ...
    @overload
    def edit_many(self, values: Iterable[AnyStr], *,
                  status: Literal[False] = ...) -> list[AnyStr]:
        """The edited texts of `values`, in order; the GIL is released while editing."""
    @overload
    def edit_many(self, values: Iterable[AnyStr], *,
                  status: Literal[True]) -> list[tuple[AnyStr, StatusWord]]: ...
    @property
    def width(self) -> int:
        """Width of every result, in code page 932 bytes."""
    @property
    def picture(self) -> AnyStr:
        """The picture as it was given."""
    @property
    def decimal_comma(self) -> bool:
        """Whether ',' is the point (DECIMAL-POINT IS COMMA)."""
    @property
    def blank_when_zero(self) -> bool:
        """Whether a zero edits to spaces (BLANK WHEN ZERO)."""
    def __getstate__(self) -> tuple[AnyStr, bool, bool]: ...
    def __setstate__(self, state: tuple[AnyStr, bool, bool]) -> None: ...
