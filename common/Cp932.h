// SPDX-License-Identifier: MIT
// Conversion between UTF-8 text and code page 932 (Shift-JIS) bytes, as the
// routine's users see them: byte 0x5C is the yen sign.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Cp932 {

/// What FromUtf8 does with a character that has no code page 932 form.
enum class Unmappable {
  Fail,      // stop and report it
  Question,  // put '?' in its place, as a code-page program receives it
};

/// What stops FromUtf8.
enum class Problem {
  None,
  InvalidUtf8,  // the text is not UTF-8
  NoForm,       // a character has no code page 932 form (under Unmappable::Fail)
  NoConverter,  // the system's code page 932 converter cannot be opened
};

/// Result of FromUtf8: the bytes, or an error text naming the problem.
struct Encoded {
  std::string bytes;
  std::string error;  // empty on success
  Problem problem = Problem::None;
  bool ok() const { return error.empty(); }
};

/// Why text cannot be converted here, as "no code page 932 converter (…)"
/// with the system's reason; empty when the converters are available.
std::string ConverterProblem();

/// Encodes UTF-8 text as code page 932; both '\' and U+00A5 become 0x5C.
/// Invalid UTF-8 always fails ("invalid UTF-8 at byte offset 2", counted
/// from 0); a character with no code page 932 form fails under
/// Unmappable::Fail with its code, the character itself unless it is blank
/// or invisible, and its place counted in characters from 1:
/// "U+20AC «€» at character 3 has no code page 932 form".
Encoded FromUtf8(std::string_view utf8, Unmappable unmappable);

/// FromUtf8, appending the bytes to `out`; false with the problem in `error`
/// (and `out` as it was) when the text cannot be encoded.
bool AppendFromUtf8(std::string_view utf8, Unmappable unmappable, std::string& out,
                    std::string& error);
/// AppendFromUtf8, telling also what kind of problem `error` names.
bool AppendFromUtf8(std::string_view utf8, Unmappable unmappable, std::string& out,
                    std::string& error, Problem& problem);

/// FromUtf8 in the text's own storage, which the code page 932 form never
/// outgrows: returns the length of the bytes now at its start, or
/// std::string::npos with the problem in `error` (the text is then spoilt).
std::size_t FromUtf8InPlace(std::span<char> text, Unmappable unmappable, std::string& error);

/// Decodes code page 932 bytes to UTF-8, showing 0x5C as U+00A5 and each
/// byte that forms no character as U+FFFD, one per byte, so every byte keeps
/// its column. Never fails.
std::string ToUtf8(std::string_view bytes);

/// ToUtf8, appending the text to `out`.
void AppendUtf8(std::string_view bytes, std::string& out);

/// True when ToUtf8 gives `bytes` back unchanged: ASCII other than 0x5C.
bool SameInUtf8(std::string_view bytes);

/// True when FromUtf8 gives `utf8` back unchanged: ASCII ('\' included).
bool SameInCp932(std::string_view utf8);

/// Columns that UTF-8 text from ToUtf8 takes on a code page 932 screen: each
/// character as many as its code page 932 bytes, so U+00A5, U+FFFD and the
/// half-width katakana take one and other non-ASCII characters two; an
/// invalid UTF-8 byte takes one.
std::size_t DisplayColumns(std::string_view utf8);

/// Columns one character takes, as DisplayColumns counts them; what is no
/// character (a surrogate, a value above U+10FFFF) shows as one U+FFFD.
std::size_t CharacterColumns(char32_t c);

}  // namespace Cp932
