#include "storage/vault_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quenby::storage {
namespace {

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& other) noexcept : fd(other.release()) {}
  Fd& operator=(Fd&&) = delete;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

long default_write(int fd, const void* data, unsigned long size) { return ::write(fd, data, size); }

}  // namespace

// Creates `dir` (and missing parents) so that folders we make are private to the user.
bool make_private_dirs(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (dir.has_parent_path() && dir.parent_path() != dir) {
    if (!make_private_dirs(dir.parent_path())) return false;
  }
  if (::mkdir(dir.c_str(), 0700) == 0) return true;
  return errno == EEXIST && std::filesystem::is_directory(dir, ec);
}

std::filesystem::path temporary_path_for(const std::filesystem::path& path) {
  // One fixed name per value file: a write cut short by a crash leaves at most one stray file,
  // which the next write of that key reuses and the next start sweeps away.
  return path.parent_path() / ("." + path.filename().string() + ".tmp");
}

namespace {

// Whether `fd` is still the file at `path` (nobody renamed or removed it meanwhile).
bool still_at(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool lock_file(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Opens the temporary file and takes its lock. A writer holds the lock from here until its
// rename, so another process writing the same key waits its turn instead of writing into the
// same file, and the start-up sweep never removes a file that is being written.
Fd open_temporary(const std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Not truncated on opening: the file may be another writer's until its lock is ours.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.fd < 0 || !lock_file(fd.fd, LOCK_EX)) return Fd(-1);
    // The writer before us renamed it into place, or a sweep removed it: start again.
    if (still_at(fd.fd, temp)) return fd;
  }
  return Fd(-1);
}

}  // namespace

bool replace_file_atomically(const std::filesystem::path& path, std::string_view content,
                             WriteFunction write_fn) {
  if (write_fn == nullptr) write_fn = default_write;
  const auto temp = temporary_path_for(path);
  Fd fd = open_temporary(temp);
  if (fd.fd < 0) return false;
  const auto abandon = [&temp, &fd] {
    ::unlink(temp.c_str());  // still under our lock
    if (fd.fd >= 0) ::close(fd.release());
    return false;
  };
  if (::ftruncate(fd.fd, 0) != 0) return abandon();
  std::size_t done = 0;
  while (done < content.size()) {
    const long n = write_fn(fd.fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon();
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.fd) != 0) return abandon();
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon();
  ::close(fd.release());  // drops the lock, now on the value file
  // Make the rename itself durable.
  Fd dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) (void)::fsync(dir.fd);
  return true;
}

std::size_t remove_stray_temporary_files(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::directory_iterator entries(dir, ec);
  if (ec) return 0;
  std::size_t removed = 0;
  for (const auto& entry : entries) {
    const auto& path = entry.path();
    const std::string name = path.filename().string();
    if (!name.starts_with(".") || !name.ends_with(".json.tmp")) continue;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.fd < 0) continue;
    // A writer holds its lock until its rename: a file we can lock is nobody's.
    if (!lock_file(fd.fd, LOCK_EX | LOCK_NB)) continue;
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || !still_at(fd.fd, path)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, bool& exists) {
  exists = true;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) {
    if (errno == ENOENT) exists = false;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // One byte more than the file's size: filling it means the file grew (or its size was not
  // known), and only then is the buffer grown. The buffer is not zero-filled first; its size is
  // always exactly the bytes read.
  std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
  std::size_t got = 0;
  bool failed = false;
  bool at_end = false;
  std::string out;
  while (!at_end && !failed) {
    // Only our own sizes are used inside: GCC 12's library hands the callback the grown capacity
    // instead of the size asked for, which once gave reads with extra bytes.
    out.resize_and_overwrite(capacity, [&](char* buffer, std::size_t) {
      while (got < capacity) {
        const ssize_t n = ::read(fd.fd, buffer + got, capacity - got);
        if (n < 0) {
          if (errno == EINTR) continue;
          failed = true;
          break;
        }
        if (n == 0) {
          at_end = true;
          break;
        }
        got += static_cast<std::size_t>(n);
      }
      return got;
    });
    capacity = std::max<std::size_t>(capacity * 2, 4096);
  }
  if (failed) return std::nullopt;
  return out;
}

}  // namespace quenby::storage
