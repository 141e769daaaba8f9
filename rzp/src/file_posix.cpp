// The container library's files on POSIX systems: InFile and OutFile (internal.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "destination.h"
#include "internal.h"

namespace rzp {

InFile::~InFile() { Close(); }

void InFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool InFile::Open(const std::string& path) {
  Close();
  if (path.empty()) return false;
  // O_NONBLOCK keeps a FIFO from stalling the call; such files are refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = int64_t(st.st_size);
  return true;
}

bool InFile::ReadAt(int64_t pos, void* buffer, size_t length, size_t* got) {
  *got = 0;
  if (fd_ < 0 || pos < 0) return false;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (*got < length) {
    const ssize_t n = ::pread(fd_, out + *got, length - *got, off_t(pos + int64_t(*got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    *got += size_t(n);
  }
  return true;
}

bool InFile::ReadExact(int64_t pos, void* buffer, size_t length) {
  size_t got = 0;
  return ReadAt(pos, buffer, length, &got) && got == length;
}

OutFile::~OutFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool OutFile::Create(const std::string& target) {
  refused_ = false;
  if (target.empty() || fd_ >= 0) return false;
  Destination d;
  const DestinationResult where = ResolveDestination(target, &d);
  if (where != kDestinationOk) {
    refused_ = where == kDestinationRefused;
    return false;
  }
  const std::string& real = d.path;
  const size_t slash = real.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : real.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
  if (base.size() > 100) base.resize(100);
  // mkstemp creates the name exclusively (O_EXCL): never a file or link that was there.
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  fd_ = fd;
  temp_ = name.data();
  target_ = real;
  MatchDestination(fd_, d);
  return true;
}

bool OutFile::Write(const void* data, size_t length) {
  if (fd_ < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    const ssize_t n = ::write(fd_, p, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    length -= size_t(n);
  }
  return true;
}

bool OutFile::Commit() {
  if (fd_ < 0) return false;
  const bool synced = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

}  // namespace rzp
