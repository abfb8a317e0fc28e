#include "storage/backup_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace quenby::storage {
namespace {

constexpr std::string_view kPrefix = "quenby-auto-backup-";
constexpr std::string_view kSuffix = ".json";
// "YYYY-MM-DD-HHMMSS": where the digits go, and where the hyphens.
constexpr std::string_view kStampShape = "dddd-dd-dd-dddddd";

constexpr const char* kBadName = "Quenby only writes backup files with its own names.";
constexpr const char* kNoFolder = "Choose a backup folder first.";
constexpr const char* kNotAbsolute = "The backup folder must be a full path, starting with /.";
constexpr const char* kFolderMissing = "Quenby could not find the backup folder.";
constexpr const char* kNotAFolder = "The backup folder is a file, not a folder.";
constexpr const char* kKeepOutOfRange = "Quenby keeps between 1 and 100 automatic backups.";
constexpr const char* kDiskFull = "There is not enough free space in the backup folder.";
constexpr const char* kNotAllowed = "Quenby is not allowed to write in the backup folder.";
constexpr const char* kWriteFailed = "Quenby could not write the backup file.";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A temporary file a write of ours left behind when it was cut short: ".<backup name>.tmp".
bool is_stray_temporary(std::string_view name) {
  constexpr std::string_view tmp = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(tmp)) return false;
  return is_backup_file_name(name.substr(1, name.size() - 1 - tmp.size()));
}

Result<void> check_folder(const std::filesystem::path& folder) {
  if (folder.empty()) return fail(kNoFolder);
  if (!folder.is_absolute()) return fail(kNotAbsolute);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == EACCES) return fail(kNotAllowed);
    return fail(kFolderMissing);
  }
  if (!S_ISDIR(info.st_mode)) return fail(kNotAFolder);
  return ok();
}

const char* write_failure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kNotAllowed;
    case ENOENT:
    case ENOTDIR:
      return kFolderMissing;
    default:
      return kWriteFailed;
  }
}

bool is_plain_file(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes a cut-short temporary file unless a writer holds it (it keeps its lock until renaming).
void remove_if_abandoned(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  ::close(fd);
}

// The backups in `folder` beyond the newest `keep` go, oldest first; the one just written stays
// whatever its name says (a clock set back must not make the new backup the first to go).
BackupWriteOutcome trim_folder(const std::filesystem::path& folder, std::string_view written,
                               std::size_t keep) {
  std::vector<std::string> others;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (is_stray_temporary(name)) {
      remove_if_abandoned(entry.path());
      continue;
    }
    // Only regular files of the pattern: a link or a folder with such a name is not ours.
    if (name == written || !is_backup_file_name(name) || !is_plain_file(entry.path())) continue;
    others.push_back(name);
  }
  // The stamp is the name's only varying part, so name order is time order.
  std::sort(others.begin(), others.end(), std::greater<>());
  BackupWriteOutcome outcome;
  const std::size_t others_kept = keep - 1;
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (i < others_kept || ::unlink((folder / others[i]).c_str()) != 0) {
      ++outcome.kept;
    } else {
      ++outcome.removed;
    }
  }
  outcome.kept += 1;
  return outcome;
}

}  // namespace

bool is_backup_file_name(std::string_view name) {
  if (name.size() != kPrefix.size() + kStampShape.size() + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  const std::string_view stamp = name.substr(kPrefix.size(), kStampShape.size());
  for (std::size_t i = 0; i < kStampShape.size(); ++i) {
    const bool fits = kStampShape[i] == 'd' ? is_digit(stamp[i]) : stamp[i] == kStampShape[i];
    if (!fits) return false;
  }
  return true;
}

Result<void> check_backup_request(const std::filesystem::path& folder, std::string_view name,
                                  std::int64_t keep) {
  // The pattern has no separator, no "..", nothing but its own characters.
  if (!is_backup_file_name(name)) return fail(kBadName);
  if (keep < kMinKeptBackups || keep > kMaxKeptBackups) return fail(kKeepOutOfRange);
  return check_folder(folder);
}

Result<BackupWriteOutcome> write_backup_file(const std::filesystem::path& folder,
                                             std::string_view name, std::string_view text,
                                             std::int64_t keep, WriteFunction write_fn) {
  QUENBY_CHECK(check_backup_request(folder, name, keep));
  errno = 0;
  if (!replace_file_atomically(folder / name, text, write_fn)) {
    return fail(write_failure(errno));
  }
  return trim_folder(folder, name, static_cast<std::size_t>(keep));
}

}  // namespace quenby::storage
