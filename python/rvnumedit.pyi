"""Numeric editing after the manner of a COBOL numeric-edited picture.

str texts are converted to and from code page 932 as the numedit command
converts them; bytes texts are code page 932, untouched.
"""

from typing import AnyStr, Generic, Iterable, overload

def num_edit_str(value: AnyStr, pattern: AnyStr) -> AnyStr:
    """Edits `value` under `pattern` (both str, or both bytes)."""

class NumEditPattern(Generic[AnyStr]):
    """A pattern analysed once, to edit many values of its own kind."""

    def __init__(self, pattern: AnyStr) -> None: ...
    def edit(self, value: AnyStr) -> AnyStr:
        """The edited text of `value`."""
    def edit_many(self, values: Iterable[AnyStr]) -> list[AnyStr]:
        """The edited texts of `values`, in order; the GIL is released while editing."""
    @property
    def width(self) -> int:
        """Width of every result, in code page 932 bytes."""
    @property
    def pattern(self) -> AnyStr:
        """The pattern as it was given."""
    def __getstate__(self) -> tuple[AnyStr]: ...
    def __setstate__(self, state: tuple[AnyStr]) -> None: ...
