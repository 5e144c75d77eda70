/*
 * Builds the exact-count transfers of TStream on the partial Read and Write of its subclasses, so
 * a short count becomes an exception in one place. TMemoryStream keeps its bytes in a vector with
 * its own position, while TFileStream leaves the position to the descriptor. Loading a file goes
 * through both: a file stream is opened, its size is found by seeking, and its content is read
 * into memory.
 */
#include "platform/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"

int64_t TStream::GetSize() {
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::ReadBuffer(void* buffer, int32_t count) {
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError(kStreamReadError);
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError(kStreamWriteError);
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
  if (count == 0) {
    source->SetPosition(0);
    count = source->GetSize();
  }
  int64_t done = 0;
  char buf[65536];
  while (done < count) {
    // A count of 150000 goes in pieces of 65536, 65536 and 18928 bytes.
    int32_t n = int32_t(std::min<int64_t>(count - done, sizeof buf));
    source->ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    done += n;
  }
  return done;
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || pos_ >= int64_t(data_.size())) return 0;
  int32_t n = int32_t(std::min<int64_t>(count, int64_t(data_.size()) - pos_));
  std::memcpy(buffer, data_.data() + pos_, size_t(n));
  pos_ += n;
  return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  // After a seek past the end the gap is filled with zero bytes: position 10 in a 4-byte stream
  // and a 2-byte write give size 12, with bytes 4 to 9 zero.
  if (pos_ + count > int64_t(data_.size())) data_.resize(size_t(pos_ + count));
  std::memcpy(data_.data() + pos_, buffer, size_t(count));
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? pos_
                                                    : int64_t(data_.size());
  // Positions below zero are clamped to 0, but one past the end is kept; Read then returns 0.
  pos_ = std::max<int64_t>(0, base + offset);
  return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
  data_.resize(size_t(std::max<int64_t>(0, size)));
  pos_ = std::min<int64_t>(pos_, int64_t(data_.size()));
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* source) {
  source->SetPosition(0);
  int64_t n = source->GetSize();
  // Reading into a separate buffer first keeps the old content whole if ReadBuffer raises.
  std::vector<uint8_t> buf(static_cast<size_t>(n));
  if (n > 0) source->ReadBuffer(buf.data(), int32_t(n));
  data_.swap(buf);
  pos_ = 0;
}

void TMemoryStream::SaveToStream(TStream* target) {
  if (!data_.empty()) target->WriteBuffer(data_.data(), int32_t(data_.size()));
}

void TMemoryStream::LoadFromFile(const AnsiString& path) {
  TFileStream f(path, fmOpenRead);
  LoadFromStream(&f);
}

void TMemoryStream::SaveToFile(const AnsiString& path) {
  if (!WriteFileAtomic(path, data_.data(), data_.size())) throw EFCreateError("Cannot create file " + path);
}

TFileStream::TFileStream(const AnsiString& fileName, uint16_t mode) : name_(fileName) {
  if (mode == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EFCreateError("Cannot create file " + fileName);
    return;
  }
  // Masking drops the share flags: fmOpenReadWrite with fmShareDenyNone is 0x0042 and leaves 2.
  int access = mode & 0x3;
  int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC);
  struct stat st {};
  // Opening a folder read-only succeeds, so it is turned away here. The descriptor is closed by
  // hand because the destructor doesn't run when the constructor throws.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) throw EFOpenError("Cannot open file " + fileName);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  int32_t done = 0;
  while (done < count) {
    ssize_t r = ::read(fd_, static_cast<char*>(buffer) + done, size_t(count - done));
    if (r < 0 && errno == EINTR) continue;
    // Zero is the end of the file; the caller sees that, or an error, as a short count.
    if (r <= 0) break;
    done += int32_t(r);
  }
  return done;
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  int32_t done = 0;
  while (done < count) {
    ssize_t w = ::write(fd_, static_cast<const char*>(buffer) + done, size_t(count - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += int32_t(w);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
               : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                  : SEEK_END;
  return ::lseek(fd_, offset, whence);
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(fd_, size) != 0) throw EWriteError(kStreamWriteError);
}
