#pragma once
// Automatic backup files in a folder the user chose. The page builds the encrypted text; this
// puts it on disk whole or not at all, and trims the folder to the kept count. Only names of the
// backups' own pattern are ever written or removed here: the folder is the user's, and anything
// else in it is left alone.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/result.hpp"
#include "storage/vault_files.hpp"

namespace quenby::storage {

// The fewest and the most backups a folder may be asked to keep.
inline constexpr std::int64_t kMinKeptBackups = 1;
inline constexpr std::int64_t kMaxKeptBackups = 100;

// Whether `name` is a backup file name: quenby-auto-backup-YYYY-MM-DD-HHMMSS.json, nothing more.
bool is_backup_file_name(std::string_view name);

struct BackupWriteOutcome {
  // Backup files in the folder after the write and the trimming, the new one among them.
  std::size_t kept = 0;
  // Older backups removed beyond the kept count.
  std::size_t removed = 0;
};

// Refuses a name outside the pattern, a kept count out of range, and a folder that is not an
// absolute path to an existing directory, each with its own sentence.
Result<void> check_backup_request(const std::filesystem::path& folder, std::string_view name,
                                  std::int64_t keep);

// Writes `text` as `folder`/`name` (temporary file, flush, rename, folder flush), then removes
// the oldest backups of the pattern beyond `keep`, after `check_backup_request`.
Result<BackupWriteOutcome> write_backup_file(const std::filesystem::path& folder,
                                             std::string_view name, std::string_view text,
                                             std::int64_t keep, WriteFunction write_fn = nullptr);

}  // namespace quenby::storage
