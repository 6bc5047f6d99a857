/*
 * Collects a stream's output in a buffer and writes it to a file descriptor, keeping the errno of
 * the first write that failed. Small pieces wait in the buffer until overflow, xsputn, sync or the
 * destructor sends them out through Drain and WriteAll.
 */
#include "DescriptorOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace curvix::cli {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), lineWise_(isatty(fd) == 1) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() { Drain(); }

bool DescriptorBuffer::WriteAll(const char* p, size_t n) {
  if (error_ != 0) return false;  // after a lost write nothing more goes out
  while (n > 0) {
    // write may take fewer bytes than asked: if 4 of 10 go, p moves on by 4 and the loop tries the
    // remaining 6.
    const ssize_t put = ::write(fd_, p, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (put == 0) {  // nothing taken and no reason given: do not spin
      error_ = EIO;
      return false;
    }
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool DescriptorBuffer::Drain() {
  const auto n = static_cast<size_t>(pptr() - pbase());
  // Resetting the put area leaves the bytes in buffer_ for the call below; if that write fails
  // they are dropped, not tried again.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return WriteAll(buffer_.data(), n);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // An eof argument asks only for room, so success is reported with some value other than eof.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  if (lineWise_ && traits_type::to_char_type(c) == '\n' && !Drain()) return traits_type::eof();
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
  const auto count = static_cast<size_t>(n);
  const auto room = static_cast<size_t>(epptr() - pptr());
  if (count <= room) {
    std::memcpy(pptr(), s, count);
    pbump(static_cast<int>(count));
    if (lineWise_ && std::memchr(s, '\n', count) != nullptr && !Drain()) return 0;
    return n;
  }
  // Larger than what is left: what is buffered goes first, then these bytes
  // straight from the caller.
  if (!Drain() || !WriteAll(s, count)) return 0;
  return n;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

std::string WriteFailureReason(const std::ostream& out) {
  const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
  if (buffer == nullptr || buffer->Error() == 0) return {};
  return std::strerror(buffer->Error());
}

}  // namespace curvix::cli
