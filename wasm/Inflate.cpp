// SPDX-License-Identifier: MIT
// A raw DEFLATE decoder (RFC 1951), a WebAssembly module of its own a few
// kilobytes long: the tester page holds the library's module deflated, less
// than two thirds of it to read, and inflates it with this one before
// compiling it. Freestanding: no C library, no allocation. Any input is
// safe: nothing is read or written outside the two buffers, and a stream
// that breaks the format, ends early or does not fit gives an error.
#include <cstddef>
#include <cstdint>

namespace {

enum { kMaxBits = 15, kLiteralCodes = 288, kDistanceCodes = 30, kFastBits = 9 };

typedef struct {
  const std::uint8_t* in;
  std::size_t inLength;
  std::size_t inAt;
  std::uint32_t bits;  // bits read ahead, lowest first
  int bitCount;
  std::uint8_t* out;
  std::size_t outCapacity;
  std::size_t outAt;
  int failed;  // the input ended early or breaks a rule
} State;

// A canonical Huffman code: how many codes have each length, and the
// symbols in the order of their codes; and for the codes of up to
// kFastBits bits, by the next kFastBits bits of the input, the symbol and
// its length (symbol << 4 | length; 0 for a longer code).
typedef struct {
  short count[kMaxBits + 1];
  short symbol[kLiteralCodes];
  std::uint16_t fast[1 << kFastBits];
} Huffman;

// The next `need` bits (up to 16), 0 with `failed` set past the input's end.
int Bits(State* s, int need) {
  std::uint32_t value = s->bits;
  while (s->bitCount < need) {
    if (s->inAt == s->inLength) {
      s->failed = 1;
      return 0;
    }
    value |= (std::uint32_t)s->in[s->inAt++] << s->bitCount;
    s->bitCount += 8;
  }
  s->bits = value >> need;
  s->bitCount -= need;
  return (int)(value & ((1u << need) - 1));
}

// Reads ahead as many whole bytes as the bit buffer holds.
void Fill(State* s) {
  while (s->bitCount <= 24 && s->inAt < s->inLength) {
    s->bits |= (std::uint32_t)s->in[s->inAt++] << s->bitCount;
    s->bitCount += 8;
  }
}

// The next symbol of code `h`: a short code in one look, a longer one a bit
// at a time; -1 for none.
int Decode(State* s, const Huffman* h) {
  if (s->bitCount < kFastBits) Fill(s);
  if (s->bitCount >= kFastBits) {
    const int entry = h->fast[s->bits & ((1u << kFastBits) - 1)];
    if (entry != 0) {
      s->bits >>= entry & 15;
      s->bitCount -= entry & 15;
      return entry >> 4;
    }
  }
  int code = 0;   // the bits read, first bit highest
  int first = 0;  // the first code of this length
  int index = 0;  // the first code of this length's place in h->symbol
  for (int length = 1; length <= kMaxBits; ++length) {
    code |= Bits(s, 1);
    if (s->failed) return -1;
    const int count = h->count[length];
    if (code - count < first) return h->symbol[index + (code - first)];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

// Makes the code of `n` symbols of the given code lengths (0: unused).
// Returns 0 for a complete code, 1 for an incomplete one (a stream using
// a missing code then fails in Decode), -1 for too many codes of a length.
int Build(Huffman* h, const short* lengths, int n) {
  for (int length = 0; length <= kMaxBits; ++length) h->count[length] = 0;
  for (int i = 0; i < n; ++i) ++h->count[lengths[i]];
  int left = 1;  // codes still free
  for (int length = 1; length <= kMaxBits; ++length) {
    left = (left << 1) - h->count[length];
    if (left < 0) return -1;
  }
  short offsets[kMaxBits + 2];
  offsets[1] = 0;
  for (int length = 1; length <= kMaxBits; ++length) {
    offsets[length + 1] = (short)(offsets[length] + h->count[length]);
  }
  for (int i = 0; i < n; ++i) {
    if (lengths[i] != 0) h->symbol[offsets[lengths[i]]++] = (short)i;
  }
  // The short codes, in order: a code's bits come first bit first, so the
  // table is looked up by them reversed.
  for (int i = 0; i < 1 << kFastBits; ++i) h->fast[i] = 0;
  int code = 0;
  int index = 0;
  for (int length = 1; length <= kFastBits; ++length) {
    for (int k = 0; k < h->count[length]; ++k, ++code, ++index) {
      int reversed = 0;
      for (int bit = 0; bit < length; ++bit) reversed |= (code >> bit & 1) << (length - 1 - bit);
      for (int at = reversed; at < 1 << kFastBits; at += 1 << length) {
        h->fast[at] = (std::uint16_t)(h->symbol[index] << 4 | length);
      }
    }
    code <<= 1;
  }
  return left > 0;
}

const short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const short kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const short kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const short kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A block's literals and copies, up to its end code.
void Codes(State* s, const Huffman* literals, const Huffman* distances) {
  for (;;) {
    int symbol = Decode(s, literals);
    if (symbol < 0) {
      s->failed = 1;
      return;
    }
    if (symbol < 256) {
      if (s->outAt == s->outCapacity) {
        s->failed = 1;
        return;
      }
      s->out[s->outAt++] = (std::uint8_t)symbol;
    } else if (symbol == 256) {
      return;
    } else {
      symbol -= 257;
      if (symbol >= 29) {
        s->failed = 1;
        return;
      }
      const std::size_t length = (std::size_t)(kLengthBase[symbol] + Bits(s, kLengthExtra[symbol]));
      symbol = Decode(s, distances);
      if (symbol < 0 || symbol >= 30) {
        s->failed = 1;
        return;
      }
      const std::size_t distance =
          (std::size_t)(kDistanceBase[symbol] + Bits(s, kDistanceExtra[symbol]));
      if (s->failed || distance > s->outAt || length > s->outCapacity - s->outAt) {
        s->failed = 1;
        return;
      }
      // Byte by byte: a copy may overlap what it writes.
      for (std::size_t i = 0; i < length; ++i, ++s->outAt)
        s->out[s->outAt] = s->out[s->outAt - distance];
    }
  }
}

void Stored(State* s) {
  s->bits = 0;  // to a byte's start
  s->bitCount = 0;
  if (s->inLength - s->inAt < 4) {
    s->failed = 1;
    return;
  }
  const std::uint8_t* at = s->in + s->inAt;
  const std::size_t length = (std::size_t)at[0] | (std::size_t)at[1] << 8;
  if ((at[2] ^ 0xFF) != at[0] || (at[3] ^ 0xFF) != at[1] || length > s->inLength - s->inAt - 4 ||
      length > s->outCapacity - s->outAt) {
    s->failed = 1;
    return;
  }
  s->inAt += 4;
  for (std::size_t i = 0; i < length; ++i) s->out[s->outAt++] = s->in[s->inAt++];
}

void Fixed(State* s) {
  short lengths[kLiteralCodes];
  Huffman literals, distances;
  int i = 0;
  for (; i < 144; ++i) lengths[i] = 8;
  for (; i < 256; ++i) lengths[i] = 9;
  for (; i < 280; ++i) lengths[i] = 7;
  for (; i < kLiteralCodes; ++i) lengths[i] = 8;
  Build(&literals, lengths, kLiteralCodes);
  for (i = 0; i < kDistanceCodes; ++i) lengths[i] = 5;
  Build(&distances, lengths, kDistanceCodes);
  Codes(s, &literals, &distances);
}

void Dynamic(State* s) {
  const std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
  short lengths[kLiteralCodes + kDistanceCodes];
  Huffman literals, distances;
  const int literalCount = Bits(s, 5) + 257;
  const int distanceCount = Bits(s, 5) + 1;
  const int lengthCount = Bits(s, 4) + 4;
  if (s->failed || literalCount > 286 || distanceCount > kDistanceCodes) {
    s->failed = 1;
    return;
  }
  int i = 0;
  for (; i < lengthCount; ++i) lengths[kOrder[i]] = (short)Bits(s, 3);
  for (; i < 19; ++i) lengths[kOrder[i]] = 0;
  if (s->failed || Build(&literals, lengths, 19) != 0) {  // this code must be complete
    s->failed = 1;
    return;
  }
  for (i = 0; i < literalCount + distanceCount;) {
    const int symbol = Decode(s, &literals);
    if (symbol < 0) {
      s->failed = 1;
      return;
    }
    if (symbol < 16) {
      lengths[i++] = (short)symbol;
      continue;
    }
    short length = 0;
    int repeat;
    if (symbol == 16) {
      if (i == 0) {
        s->failed = 1;
        return;
      }
      length = lengths[i - 1];
      repeat = 3 + Bits(s, 2);
    } else if (symbol == 17) {
      repeat = 3 + Bits(s, 3);
    } else {
      repeat = 11 + Bits(s, 7);
    }
    if (s->failed || i + repeat > literalCount + distanceCount) {
      s->failed = 1;
      return;
    }
    while (repeat--) lengths[i++] = length;
  }
  if (lengths[256] == 0 || Build(&literals, lengths, literalCount) < 0 ||
      Build(&distances, lengths + literalCount, distanceCount) < 0) {
    s->failed = 1;
    return;
  }
  Codes(s, &literals, &distances);
}

}  // namespace

extern "C" {

// Inflates the raw DEFLATE stream `in` into `out`: the length of the
// result, or SIZE_MAX where the stream is damaged, ends early, or its
// result does not fit in `out_capacity` bytes.
__attribute__((export_name("inflate_raw"))) std::size_t inflate_raw(const std::uint8_t* in,
                                                                    std::size_t in_length,
                                                                    std::uint8_t* out,
                                                                    std::size_t out_capacity) {
  State s = {in, in_length, 0, 0, 0, out, out_capacity, 0, 0};
  int last;
  do {
    last = Bits(&s, 1);
    const int type = Bits(&s, 2);
    if (s.failed) break;
    if (type == 0) {
      Stored(&s);
    } else if (type == 1) {
      Fixed(&s);
    } else if (type == 2) {
      Dynamic(&s);
    } else {
      s.failed = 1;
    }
  } while (!last && !s.failed);
  return s.failed ? SIZE_MAX : s.outAt;
}

extern unsigned char __heap_base;

// Room for `bytes` bytes at the start of the free memory, which it returns;
// null when the memory cannot grow so far.
__attribute__((export_name("inflate_room"))) std::uint8_t* inflate_room(std::size_t bytes) {
  const std::size_t base = (std::size_t)&__heap_base;
  const std::size_t page = 65536;
  const std::size_t have = __builtin_wasm_memory_size(0) * page;
  if (bytes > SIZE_MAX - base) return nullptr;
  if (base + bytes > have &&
      __builtin_wasm_memory_grow(0, (base + bytes - have + page - 1) / page) == SIZE_MAX) {
    return nullptr;
  }
  return &__heap_base;
}

}  // extern "C"
