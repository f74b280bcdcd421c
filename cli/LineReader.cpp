// SPDX-License-Identifier: MIT
// Reading input a line at a time, in big blocks, with memory bounded by the longest line.
#include "LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>

namespace NumEditCli {
namespace {

// A buffer that grows in place where it can (realloc), so that a long line
// never needs its old and new copies at once, and that reports running out of
// memory instead of throwing.
class LineBuffer {
 public:
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { std::free(data_); }

  char* data() { return data_; }
  std::size_t capacity() const { return capacity_; }
  /// Grows to `capacity` bytes, keeping the contents; false when out of memory.
  bool Grow(std::size_t capacity) {
    void* grown = std::realloc(data_, capacity);
    if (!grown) return false;
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    return true;
  }

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

#if defined(__GLIBC__)
// Bytes that the stream has read from its file but not yet handed out. Only
// here does numedit look inside glibc's FILE.
std::size_t BufferedBytes(std::FILE* in) {
  return static_cast<std::size_t>(in->_IO_read_end - in->_IO_read_ptr);
}
#endif

// Reads what is there, up to size bytes: first what the stream has buffered,
// then straight from its descriptor, so that a pipe's lines are answered as
// they come instead of after a full block.
std::size_t ReadSome(std::FILE* in, char* data, std::size_t size, int& error) {
  std::size_t wanted = size;
#if defined(__GLIBC__)
  const std::size_t buffered = BufferedBytes(in);
  const int fd = fileno(in);
  if (fd >= 0 && buffered == 0) {
    for (;;) {
      const ssize_t got = ::read(fd, data, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) {
        error = errno;
        return 0;
      }
    }
  }
  if (fd >= 0) wanted = std::min(size, buffered);  // served from the buffer alone
#endif
  const std::size_t got = std::fread(data, 1, wanted, in);
  if (got == 0 && std::ferror(in)) error = errno ? errno : EIO;
  return got;
}

}  // namespace

int ReadLines(std::FILE* in, LineMode& mode, Output& output, bool& allGood) {
  // Small inputs get a small buffer; big ones soon read a quarter MiB a time.
  // A huge line grows the buffer by a quarter at a time (realloc moves no
  // bytes at these sizes), so that it takes little more than its length.
  constexpr std::size_t kFirstBlock = std::size_t{1} << 12;
  constexpr std::size_t kBigBlock = std::size_t{1} << 18;
  constexpr std::size_t kHugeLine = std::size_t{1} << 24;
  LineBuffer buffer;
  if (!buffer.Grow(kFirstBlock)) throw std::bad_alloc();
  std::size_t start = 0, end = 0;  // the unfinished line
  bool skipping = false;           // the rest of a line too long for the memory
  const auto moveLineDown = [&] {
    std::memmove(buffer.data(), buffer.data() + start, end - start);
    end -= start;
    start = 0;
  };
  while (!output.Failed() && !mode.Stopped()) {
    if (end == buffer.capacity()) {
      const std::size_t capacity = buffer.capacity();
      if (skipping) {
        start = end = 0;
      } else if (start > 0 && capacity >= kBigBlock) {
        moveLineDown();
      } else if (!buffer.Grow(capacity < kBigBlock   ? 2 * capacity
                              : capacity < kHugeLine ? capacity + capacity / 2
                                                     : capacity + capacity / 4)) {
        if (start > 0) {  // moving the line down makes room
          moveLineDown();
        } else {
          mode.TooLong();
          allGood = false;
          skipping = true;
          start = end = 0;
        }
      }
    }
    int error = 0;
    const std::size_t got = ReadSome(in, buffer.data() + end, buffer.capacity() - end, error);
    if (error) return error;
    if (got == 0) break;
    char* data = buffer.data();
    std::size_t scan = end;
    end += got;
    while (const void* newline = std::memchr(data + scan, '\n', end - scan)) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
      if (skipping) {
        skipping = false;
      } else {
        allGood &= mode.Take(std::span<char>(data + start, at - start));
        if (mode.Stopped()) return 0;
      }
      start = scan = at + 1;
    }
    if (skipping) start = end;
    output.Flush();
  }
  if (!skipping && start < end && !output.Failed() && !mode.Stopped()) {
    allGood &= mode.Take(std::span<char>(buffer.data() + start, end - start));
  }
  return 0;
}

}  // namespace NumEditCli
