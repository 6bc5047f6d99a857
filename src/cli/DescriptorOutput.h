// The tool's standard output: a stream buffer over a file descriptor that
// remembers why a write failed. Through stdio, a failed write shows only as a
// stream state, and errno is whatever the last library call left there by
// the time anyone looks (an evaluation may leave ERANGE), so the reason for a
// full disk would be lost or wrong.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace curvix::cli {

class DescriptorBuffer final : public std::streambuf {
 public:
  // fd stays open; the buffer does not own it. On a terminal every line is
  // written as it ends, so long runs show their results as they come.
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The errno of the first write that failed; 0 while none has.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  // Writes the buffered bytes; false (the reason kept) when they did not all go.
  bool Drain();
  bool WriteAll(const char* p, size_t n);

  int fd_;
  bool lineWise_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_{};
};

// The reason the stream's last write failed, as the system words it; empty
// when it is not known (a stream that is not over a DescriptorBuffer).
std::string WriteFailureReason(const std::ostream& out);

}  // namespace curvix::cli
