// SPDX-License-Identifier: MIT
// NumEditPattern and CobolPicture over the C interface's compiled texts:
// one edit, and edit_many's blocks (of texts, or of stored records), each
// edited by one batch call.
#include "Compiled.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "Cp932Bytes.h"

namespace RvNumEditPy {

Routine::Handle* Routine::Create(bool utf8, std::string_view text,
                                 const rvnumedit_cobol_options& /*options*/,
                                 rvnumedit_error* error) {
  return utf8 ? rvnumedit_pattern_create_utf8(text.data(), text.size(), error)
              : rvnumedit_pattern_create(text.data(), text.size(), error);
}

Cobol::Handle* Cobol::Create(bool utf8, std::string_view text,
                             const rvnumedit_cobol_options& options, rvnumedit_error* error) {
  return utf8 ? rvnumedit_cobol_picture_create_with_utf8(text.data(), text.size(), &options, error)
              : rvnumedit_cobol_picture_create_with(text.data(), text.size(), &options, error);
}

std::string_view OptionText(py::handle option, Kind kind, const char* keyword, const char* name,
                            std::string& storage) {
  if (option.is_none()) return {};
  if (KindOf(option, keyword) != kind) {
    throw py::type_error(std::string(keyword) + " must be " + KindName(kind) +
                         ", as the picture is, not " + TypeName(option));
  }
  return LibraryText(TextOf(option), storage, true, name);
}

namespace {

// Values edited between two looks at Python: each block is read with the
// GIL held, edited without it, and turned into Python objects with it again,
// and Ctrl-C is checked between blocks.
constexpr std::size_t kBlock = 4096;
// Below this many values a block is edited without letting the GIL go.
constexpr std::size_t kReleaseFrom = 64;

template <class Engine>
Keywords EditOptions(const char* call, const KeywordArgs& options) {
  if constexpr (Engine::kStrict) {
    return Keywords(call, options, {"status", "strict"});
  } else {
    return Keywords(call, options, {"status"});
  }
}

// The bytes before the first value in a block's buffer, for CopyShort.
constexpr std::size_t kBefore = 16;

/// Writes the library's form of `value` (see ReadValue) whole, a NUL in it
/// as any other byte, at in[used], making room, and appends its length to
/// `lengths`; returns the bytes then used. ValueError naming it as item
/// `index` for a lone surrogate, which with `strict` makes it no plain
/// number.
std::size_t AddValue(py::handle value, Kind kind, const char* noun, bool strict, Py_ssize_t index,
                     std::string& in, std::size_t used, std::vector<std::size_t>& lengths) {
  py::object number;
  const Text text = ReadValue(value, kind, noun, number);
  const std::size_t room = Room(text);
  if (in.size() - used < room) in.resize(std::max(2 * in.size(), used + room));
  char* const start = in.data() + used;
  char* end = start + text.bytes.size();
  if (text.inObject && text.bytes.size() <= 16) {
    CopyShort(text.bytes.data(), text.bytes.size(), start);
  } else {
    Lone lone;
    end = WriteText(text, start, false, lone);
    if (lone.Found()) {
      const std::string item = "item " + std::to_string(index) + ": ";
      if (strict) NotPlainNumber(value, item, index);
      RaiseLoneSurrogate("VALUE", lone, item, index);
    }
  }
  lengths.push_back(static_cast<std::size_t>(end - start));
  return static_cast<std::size_t>(end - in.data());
}

/// Puts the `n` results in out[0, written), each ended by a NUL, as `kind`
/// (with their statuses' words when `statuses` is not null) into `results`
/// from place `count` on, which it counts: into the places it was made
/// with (`hint`), then appended.
void AddResults(Kind kind, std::size_t width, const std::string& out, std::size_t written,
                std::size_t n, const unsigned char* statuses, const py::list& results,
                Py_ssize_t hint, Py_ssize_t& count) {
  // Results in ASCII, as most are, are made without a look at each; and
  // when they fill the width each, as every raw result and every ASCII
  // one does, no NUL is looked for.
  const bool ascii = Cp932::detail::SameInCp932(std::string_view(out.data(), written));
  const bool full = (kind == Kind::Bytes || ascii) && written == n * (width + 1);
  const char* at = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t length = full ? width : std::strlen(at);
    const std::string_view text(at, length);
    PyObject* result = kind == Kind::Bytes ? NewBytes(text)
                       : ascii             ? NewAsciiStr(text)
                                           : NewUtf8Str(text);
    at += length + 1;
    if (statuses != nullptr && result) {
      PyObject* const pair = PyTuple_Pack(2, result, StatusWord(statuses[i]).ptr());
      Py_DECREF(result);
      result = pair;
    }
    if (!result) throw py::error_already_set();
    if (count < hint) {
      PyList_SET_ITEM(results.ptr(), count, result);
    } else {
      const int appended = PyList_Append(results.ptr(), result);
      Py_DECREF(result);
      if (appended != 0) throw py::error_already_set();
    }
    ++count;
  }
}

/// The list of edit_many's results, made at the size that `values`
/// announce (`hint`) and filled in place; a size that cannot be had is a
/// MemoryError, as list() makes it.
py::list NewResults(py::handle values, Py_ssize_t& hint) {
  hint = PyObject_LengthHint(values.ptr(), 0);
  if (hint < 0) throw py::error_already_set();
  const auto results = py::reinterpret_steal<py::list>(PyList_New(hint));
  if (!results) throw py::error_already_set();
  return results;
}

/// Fewer values than announced: the unused places go.
void DropUnused(const py::list& results, Py_ssize_t count, Py_ssize_t hint) {
  if (count < hint && PyList_SetSlice(results.ptr(), count, hint, nullptr) != 0) {
    throw py::error_already_set();
  }
}

}  // namespace

template <class Engine>
Compiled<Engine>::Compiled(py::handle text, unsigned flags, py::handle currency, py::handle symbol,
                           CobolItem item)
    : kind_(KindOf(text, Engine::kNoun)),
      given_(py::reinterpret_borrow<py::object>(text)),
      flags_(flags),
      currency_(py::reinterpret_borrow<py::object>(currency)),
      symbol_(py::reinterpret_borrow<py::object>(symbol)),
      item_(std::move(item)) {
  std::string storage, currencyStorage, symbolStorage, sendingStorage;
  const std::string_view bytes =
      LibraryText(TextOf(text), storage, Engine::kCutAtNul, Engine::kName);
  rvnumedit_cobol_options options = RVNUMEDIT_COBOL_OPTIONS_INIT;
  options.flags = flags;
  const std::string_view sign =
      OptionText(currency, kind_, "currency_sign", "CURRENCY SIGN", currencyStorage);
  const std::string_view pictureSymbol =
      OptionText(symbol, kind_, "picture_symbol", "PICTURE SYMBOL", symbolStorage);
  options.currency_sign = sign.data();
  options.currency_sign_length = sign.size();
  options.picture_symbol = pictureSymbol.data();
  options.picture_symbol_length = pictureSymbol.size();
  item_.Fill(options, sendingStorage);
  rvnumedit_error error;
  handle_.reset(Engine::Create(kind_ == Kind::Str, bytes, options, &error));
  if (!handle_) Raise(error);
  width_ = Engine::Width(handle_.get());
}

template <class Engine>
py::object Compiled<Engine>::Edit(py::handle value, const KeywordArgs& given) const {
  const Keywords options = EditOptions<Engine>(Engine::kEdit, given);
  // Room for any result: its width, or in UTF-8 up to 3 bytes a column.
  const std::size_t room = (kind_ == Kind::Str ? 3 : 1) * width_ + 1;
  if (item_.Raw()) {
    const std::string_view record = item_.Record(value, Engine::kEdit);
    return Edited(kind_, options.Flag("status"), room,
                  [&](char* out, std::size_t capacity, unsigned* flags, rvnumedit_error* error) {
                    return Engine::Edit(handle_.get(), record.data(), record.size(), out, capacity,
                                        flags, error);
                  });
  }
  if (item_.Hex()) item_.CheckHexText(value, Engine::kEdit);
  py::object keep;
  const Text text = ReadValue(value, kind_, Engine::kNoun, keep);
  std::string storage;
  if (Engine::kStrict && options.Flag("strict") && !IsPlain(text, storage)) NotPlainNumber(value);
  const std::string_view v = LibraryText(text, storage, false, "VALUE");
  return Edited(kind_, options.Flag("status"), room,
                [&](char* out, std::size_t capacity, unsigned* flags, rvnumedit_error* error) {
                  return Engine::Edit(handle_.get(), v.data(), v.size(), out, capacity, flags,
                                      error);
                });
}

template <class Engine>
py::list Compiled<Engine>::EditMany(py::handle values, const KeywordArgs& given) const {
  const Keywords options = EditOptions<Engine>(Engine::kEditMany, given);
  const bool withStatus = options.Flag("status");
  const bool strict = Engine::kStrict && options.Flag("strict");
  if (item_.Raw()) return EditRecords(values, withStatus);
  if (IsText(values)) {
    throw py::type_error(std::string("values must be an iterable of ") + KindName(kind_) +
                         ", not a single " + TypeName(values));
  }
  const py::iterator iterator = py::iter(values);
  Py_ssize_t hint = 0;
  const py::list results = NewResults(values, hint);
  Py_ssize_t count = 0;
  const bool hex = item_.Hex();

  std::string in(kBefore + 4096, '\0');  // a block's values for the library, one after another
  std::vector<std::size_t> lengths;      // and their lengths
  std::vector<py::object> held;          // with `strict`, the values, to name one refused
  std::string out;                       // their results, each ended by a NUL
  std::vector<unsigned char> statuses(kBlock);
  // Room for any one result, and what most take: the width and the NUL.
  const std::size_t anyResult = (kind_ == Kind::Str ? 3 : 1) * width_ + 1;
  const std::size_t usual = width_ + 1;
  lengths.reserve(kBlock);
  bool more = true;
  while (more) {
    held.clear();
    lengths.clear();
    // Each value is written for the library as it is read. One that cannot
    // be, or the iterator's error, ends the input; the values before it are
    // edited first, and may fail first.
    std::size_t n = 0;           // values read
    std::size_t used = kBefore;  // where they end in `in`
    std::exception_ptr unread;
    for (; n < kBlock; ++n) {
      auto value = py::reinterpret_steal<py::object>(PyIter_Next(iterator.ptr()));
      if (!value) {
        if (PyErr_Occurred()) unread = std::make_exception_ptr(py::error_already_set());
        more = false;
        break;
      }
      try {
        if (hex) item_.CheckHexText(value, Engine::kEditMany);
        used = AddValue(value, kind_, Engine::kNoun, strict, count + static_cast<Py_ssize_t>(n), in,
                        used, lengths);
      } catch (...) {
        unread = std::current_exception();
        more = false;
        break;
      }
      if (strict) held.push_back(std::move(value));
    }

    bool notPlain = false;   // value `failed` refused by `strict`, else by the library
    std::size_t failed = n;  // the first value refused
    rvnumedit_error error;
    std::size_t written = 0;  // bytes of results in `out`
    const auto edit = [&] {
      std::size_t ready = n;  // the values before the first refused
      if (strict) {
        const auto plainNumber =
            kind_ == Kind::Str ? rvnumedit_is_plain_number_utf8 : rvnumedit_is_plain_number;
        const char* at = in.data() + kBefore;
        for (std::size_t i = 0; i < n; ++i) {
          if (plainNumber(at, lengths[i], &error) == 0) {
            // A NUL makes no number, whatever follows it unread (a lone
            // surrogate's bytes, which the reader takes for invalid UTF-8).
            notPlain = error.code == RVNUMEDIT_OK || std::memchr(at, '\0', lengths[i]) != nullptr;
            failed = ready = i;
            break;
          }
          at += lengths[i];
        }
      }
      // One call for the ready values, given more room whenever they
      // outgrow it.
      out.resize(std::max(out.size(), ready * usual + anyResult));
      const char* from = in.data() + kBefore;
      std::size_t done = 0;
      while (done < ready) {
        std::size_t now = 0;
        rvnumedit_error batch;
        written += Engine::EditManyN(handle_.get(), from, lengths.data() + done, ready - done,
                                     out.data() + written, out.size() - written,
                                     withStatus ? statuses.data() + done : nullptr, &now, &batch);
        done += now;
        if (batch.code == RVNUMEDIT_OK) break;
        if (batch.code == RVNUMEDIT_BUFFER_TOO_SMALL) {
          for (std::size_t i = done - now; i < done; ++i) from += lengths[i];
          out.resize(std::max(2 * out.size(), written + (ready - done) * usual + anyResult));
          continue;
        }
        // The library refused value `done`, which comes before any refused here.
        notPlain = false;
        failed = done;
        error = batch;
        break;
      }
    };
    if (n >= kReleaseFrom) {
      py::gil_scoped_release release;
      edit();
    } else {
      edit();
    }
    if (failed < n) {
      const Py_ssize_t index = count + static_cast<Py_ssize_t>(failed);
      const std::string item = "item " + std::to_string(index) + ": ";
      if (notPlain) NotPlainNumber(held[failed], item, index);
      Raise(error, item, index);
    }
    if (unread) std::rethrow_exception(unread);
    AddResults(kind_, width_, out, written, n, withStatus ? statuses.data() : nullptr, results,
               hint, count);
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  DropUnused(results, count, hint);
  return results;
}

template <class Engine>
py::list Compiled<Engine>::EditRecords(py::handle values, bool withStatus) const {
  if (PyBytes_Check(values.ptr())) {
    throw py::type_error("values must be an iterable of records (bytes), not a single bytes");
  }
  const py::iterator iterator = py::iter(values);
  Py_ssize_t hint = 0;
  const py::list results = NewResults(values, hint);
  Py_ssize_t count = 0;

  std::string in;                    // a block's records, one after another
  std::vector<std::size_t> lengths;  // and their lengths
  std::string out;
  std::vector<unsigned char> statuses(kBlock);
  const std::size_t anyResult = (kind_ == Kind::Str ? 3 : 1) * width_ + 1;
  bool more = true;
  while (more) {
    in.clear();
    lengths.clear();
    std::exception_ptr unread;
    while (lengths.size() < kBlock) {
      const auto value = py::reinterpret_steal<py::object>(PyIter_Next(iterator.ptr()));
      if (!value) {
        if (PyErr_Occurred()) unread = std::make_exception_ptr(py::error_already_set());
        more = false;
        break;
      }
      try {
        const std::string_view record = item_.Record(value, Engine::kEditMany);
        in.append(record);
        lengths.push_back(record.size());
      } catch (...) {
        unread = std::current_exception();
        more = false;
        break;
      }
    }
    const std::size_t n = lengths.size();

    // Room for every result: no block is edited twice.
    out.resize(n * anyResult + 1);
    std::size_t written = 0, done = 0;
    rvnumedit_error error;
    const auto edit = [&] {
      written =
          Engine::EditManyN(handle_.get(), in.data(), lengths.data(), n, out.data(), out.size(),
                            withStatus ? statuses.data() : nullptr, &done, &error);
    };
    if (n >= kReleaseFrom) {
      py::gil_scoped_release release;
      edit();
    } else {
      edit();
    }
    if (error.code != RVNUMEDIT_OK) {
      const Py_ssize_t index = count + static_cast<Py_ssize_t>(done);
      Raise(error, "item " + std::to_string(index) + ": ", index);
    }
    if (unread) std::rethrow_exception(unread);
    AddResults(kind_, width_, out, written, n, withStatus ? statuses.data() : nullptr, results,
               hint, count);
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  DropUnused(results, count, hint);
  return results;
}

template class Compiled<Routine>;
template class Compiled<Cobol>;

}  // namespace RvNumEditPy
