#pragma once
// The vault's file work: private folders, whole-file reads, and replacements that leave either
// the whole old or the whole new content, whatever happens part-way.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quenby::storage {

// Creates `dir` (and missing parents) so that folders we make are private to the user.
bool make_private_dirs(const std::filesystem::path& dir);

// A whole file's bytes, however its size changes while it is read. nullopt on failure, with
// `exists` false when there is no such file.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, bool& exists);

// Replaces a file's content so it is always the whole old or the whole new text: a temporary
// file beside it, locked while written, flushed and synced, renamed over the old one, then the
// folder synced.
// The write call is swappable so tests can simulate a full disk.
using WriteFunction = long (*)(int fd, const void* data, unsigned long size);
bool replace_file_atomically(const std::filesystem::path& path, std::string_view content,
                             WriteFunction write_fn = nullptr);
std::filesystem::path temporary_path_for(const std::filesystem::path& path);
// Removes the temporary files in `dir` that writes cut short (a killed process) left behind; a
// file another process is writing right now is left alone. Returns how many were removed.
std::size_t remove_stray_temporary_files(const std::filesystem::path& dir);

}  // namespace quenby::storage
