/*
 * Exercises the backup-file command through the test host's command table, and the storage
 * function directly where a failing write has to be injected. Each fixture test starts with an
 * empty Backups folder under the host's temporary folder, and write() fills in the folder, name,
 * text and keep arguments, with the folder defaulting to that one. Tests compare the exact set of
 * names left in the folder, so an extra file or a wrongly removed one makes them fail. The chooser
 * test installs a fake folder chooser in the host's services and builds a new table from the
 * updated services.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/folder_chooser.hpp"
#include "storage/backup_files.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds a name in the form the command accepts: a fixed year and month, a two-digit day and a
// six-digit zero-padded time. For example, day 9 with the default time ends in -09-120000.json.
// Names therefore sort by day and then by time.
std::string backup_name(int day, int time = 120000) {
  char name[64];
  std::snprintf(name, sizeof name, "quenby-auto-backup-2026-03-%02d-%06d.json", day, time);
  return name;
}

// Replaces any existing file; the temporary stream is flushed and closed at the end of the
// statement.
void put(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Reads the whole file into a string; a file that cannot be opened yields an empty string.
std::string content(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Lists only the top level of the folder by file name, so directories and symlinks appear as names
// and nested files do not.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct BackupFileTest : ::testing::Test {
  testing::TestHost host;
  fs::path folder = host.temp.path() / "Backups";

  // The folder must exist before each test because the command refuses a missing folder with a
  // sentence of its own.
  void SetUp() override { fs::create_directory(folder); }

  // keep is json so tests can pass out-of-range counts; when in is set it replaces the folder
  // argument, even when it is empty or relative.
  CommandReply write(const std::string& name, const std::string& text = "{}\n", json keep = 10,
                     const std::optional<std::string>& in = std::nullopt) {
    return host.run("quenby_write_backup_file", {{"folder", in.value_or(folder.string())},
                                                 {"name", name},
                                                 {"text", text},
                                                 {"keep", std::move(keep)}});
  }
};

TEST_F(BackupFileTest, WritesTheWholeTextPrivatelyAndLeavesNoTemporaryFile) {
  const std::string text = "{\n  \"schema\": \"quenby.encrypted-data-export\"\n}\n";
  const auto reply = write(backup_name(9), text);
  ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
  EXPECT_EQ(reply.value, (json{{"written", true}, {"kept", 1}, {"removed", 0}}));
  // A set holding only the backup's name shows that no temporary file was left beside it.
  EXPECT_EQ(names_in(folder), std::set<std::string>{backup_name(9)});
  EXPECT_EQ(content(folder / backup_name(9)), text);
  struct stat info {};
  ASSERT_EQ(::stat((folder / backup_name(9)).c_str(), &info), 0);
  // Only the permission bits are compared: 0600 is read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(BackupFileTest, RefusesNamesFoldersAndCountsItDoesNotOwnAndWritesNothing) {
  const fs::path file = host.temp.path() / "not-a-folder";
  put(file, "mine");
  struct Case {
    std::string name;
    std::optional<std::string> folder;
    json keep;
    const char* sentence;
  };
  const char* bad_name = "Quenby only writes backup files with its own names.";
  // Each case breaks one rule. Names that climb out of the folder, point into a subfolder, have a
  // five-digit or non-digit time, contain a slash in the date part, or look like a temporary file
  // all share one sentence. A keep outside 1 to 100, and an empty, relative, missing or non-folder
  // path, each have their own sentence.
  const std::vector<Case> cases = {
      {"../" + backup_name(1), std::nullopt, 10, bad_name},
      {"..", std::nullopt, 10, bad_name},
      {"sub/" + backup_name(1), std::nullopt, 10, bad_name},
      {backup_name(1) + "/..", std::nullopt, 10, bad_name},
      {"quenby-auto-backup-2026-03-01-12000.json", std::nullopt, 10, bad_name},
      {"quenby-auto-backup-2026-03-01-12000a.json", std::nullopt, 10, bad_name},
      {"quenby-auto-backup-2026/03-01-120000.json", std::nullopt, 10, bad_name},
      {"." + backup_name(1) + ".tmp", std::nullopt, 10, bad_name},
      {backup_name(1) + ".tmp", std::nullopt, 10, bad_name},
      {"notes.txt", std::nullopt, 10, bad_name},
      {"", std::nullopt, 10, bad_name},
      {backup_name(1), std::nullopt, 0, "Quenby keeps between 1 and 100 automatic backups."},
      {backup_name(1), std::nullopt, 101, "Quenby keeps between 1 and 100 automatic backups."},
      {backup_name(1), "", 10, "Choose a backup folder first."},
      {backup_name(1), "Backups", 10, "The backup folder must be a full path, starting with /."},
      {backup_name(1), (host.temp.path() / "gone").string(), 10,
       "Quenby could not find the backup folder."},
      {backup_name(1), file.string(), 10, "The backup folder is a file, not a folder."},
  };
  for (const auto& c : cases) {
    const auto reply = write(c.name, "{}\n", c.keep, c.folder);
    const std::string where = c.folder.value_or("the folder");
    EXPECT_EQ(reply.status, ReplyStatus::failed) << c.name << " in " << where;
    EXPECT_EQ(reply.message, c.sentence) << c.name << " in " << where;
  }
  // After every case the backup folder is still empty, nothing new sits beside it, and the file
  // passed as a folder keeps its text.
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(names_in(host.temp.path()), (std::set<std::string>{"Backups", "not-a-folder"}));
  EXPECT_EQ(content(file), "mine");
}

TEST_F(BackupFileTest, KeepsTheNewestAndNeverTouchesAnythingElse) {
  for (int day = 1; day <= 6; ++day) put(folder / backup_name(day), "old");
  // Things that look alike but are not its own backups.
  const std::set<std::string> strangers = {"notes.txt", "quenby-auto-backup-latest.json",
                                           "quenby-encrypted-backup-2026-03-01.json",
                                           "." + backup_name(2) + ".json.tmp", ".other.json.tmp"};
  for (const auto& name : strangers) put(folder / name, "theirs");
  // A directory and a symlink that carry backup names are not regular files; the expected set
  // keeps both, so pruning leaves them alone and does not count them.
  fs::create_directory(folder / backup_name(3, 90000));
  fs::create_symlink(folder / "notes.txt", folder / backup_name(4, 90000));

  // Six old backups plus the new one with keep 3 leave days 7, 6 and 5, so removed is 4 (days 1 to
  // 4).
  const auto reply = write(backup_name(7), "new", 3);
  ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
  EXPECT_EQ(reply.value["kept"], 3);
  EXPECT_EQ(reply.value["removed"], 4);
  std::set<std::string> expected = strangers;
  expected.insert({backup_name(7), backup_name(6), backup_name(5), backup_name(3, 90000),
                   backup_name(4, 90000)});
  EXPECT_EQ(names_in(folder), expected);
  for (const auto& name : strangers) EXPECT_EQ(content(folder / name), "theirs") << name;
  EXPECT_EQ(content(folder / "notes.txt"), "theirs");
}

TEST_F(BackupFileTest, ANewBackupStaysEvenWhenTheClockWentBack) {
  for (int day = 10; day <= 12; ++day) put(folder / backup_name(day), "old");
  // With keep 2, the day-1 backup just written stays even though its name sorts oldest, and only
  // day 12, the newest of the others, stays beside it.
  ASSERT_EQ(write(backup_name(1), "new", 2).status, ReplyStatus::ok);
  EXPECT_EQ(names_in(folder), (std::set<std::string>{backup_name(1), backup_name(12)}));
  EXPECT_EQ(content(folder / backup_name(1)), "new");
}

TEST_F(BackupFileTest, AFullDiskLeavesTheFolderAsItWas) {
  for (int day = 1; day <= 3; ++day) put(folder / backup_name(day), "old");
  // Passed as the write function, it fails every call with ENOSPC, which the storage function
  // reports as the free-space sentence.
  const auto full = [](int, const void*, unsigned long) -> long {
    errno = ENOSPC;
    return -1;
  };
  // keep is 1, so a successful write would have pruned all three old files; finding all three
  // still there shows pruning does not run after a failed write.
  const auto written = storage::write_backup_file(folder, backup_name(4), "new", 1, full);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message, "There is not enough free space in the backup folder.");
  EXPECT_EQ(names_in(folder),
            (std::set<std::string>{backup_name(1), backup_name(2), backup_name(3)}));
}

TEST_F(BackupFileTest, AStrayTemporaryFileOfAnEarlierWriteIsSweptAway) {
  put(folder / ("." + backup_name(1) + ".tmp"), "cut short");
  put(folder / ".someone-elses.json.tmp", "theirs");
  ASSERT_EQ(write(backup_name(2)).status, ReplyStatus::ok);
  // Only the temporary file that follows the command's own pattern (a dot, a backup name, then
  // .tmp) is removed; another program's .tmp file stays.
  EXPECT_EQ(names_in(folder), (std::set<std::string>{backup_name(2), ".someone-elses.json.tmp"}));
}

TEST_F(BackupFileTest, PartsReachTheFolderOnlyWithTheLast) {
  // Every part carries the same upload id, name and count of 3; only the index and the text
  // change.
  const auto part = [&](int index, const std::string& text) {
    return host.run("quenby_write_backup_file", {{"folder", folder.string()},
                                                 {"name", backup_name(5)},
                                                 {"text", text},
                                                 {"keep", 10},
                                                 {"upload", "u1"},
                                                 {"part", index},
                                                 {"parts", 3}});
  };
  ASSERT_EQ(part(0, "{\"a\":").status, ReplyStatus::ok);
  // A part that is not the last replies written false, and nothing appears in the folder until the
  // last part arrives.
  ASSERT_EQ(part(1, "\"é").value, (json{{"written", false}}));
  EXPECT_TRUE(fs::is_empty(folder));
  // A part out of order drops the upload; nothing is written for it.
  EXPECT_EQ(part(0, "{\"b\":").status, ReplyStatus::ok);
  // The repeated part 0 started the upload over, so part 2 now skips index 1 and is refused.
  EXPECT_EQ(part(2, "\"}").status, ReplyStatus::failed);
  EXPECT_TRUE(fs::is_empty(folder));
  ASSERT_EQ(part(0, "{\"a\":").status, ReplyStatus::ok);
  ASSERT_EQ(part(1, "\"é").status, ReplyStatus::ok);
  const auto last = part(2, "\"}");
  ASSERT_EQ(last.status, ReplyStatus::ok) << last.message;
  EXPECT_EQ(last.value["written"], true);
  // The file is the three texts joined in order, with the two bytes of é kept as they were sent.
  EXPECT_EQ(content(folder / backup_name(5)), "{\"a\":\"é\"}");
}

// Answers with a fixed folder (or a cancel) and remembers where it was asked to start.
class FixedFolderChooser final : public platform::FolderChooser {
 public:
  std::optional<std::string> answer;
  std::vector<std::string> starts;
  // Records every start folder it is given, including an empty one, and returns answer; nullopt
  // acts as a cancelled dialog.
  std::optional<std::string> choose(const std::string& /*title*/,
                                    const std::string& start) override {
    starts.push_back(start);
    return answer;
  }
};

TEST(BackupFolderChooser, OnlyTheWindowHasOneAndOnlyChooseShowsIt) {
  testing::TestHost host;
  const auto run = [&](json args) { return host.run("quenby_choose_backup_folder", args); };
  // Serve mode and tests: no chooser, so the page asks for a typed path.
  for (const char* action : {"check", "choose"}) {
    const auto reply = run({{"action", action}});
    ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
    EXPECT_EQ(reply.value, (json{{"available", false}, {"folder", nullptr}}));
  }
  FixedFolderChooser chooser;
  host.services.folder_chooser = &chooser;
  host.table = std::make_unique<CommandTable>(host.services);
  // check only reports whether a chooser exists and never opens it, which is why starts is still
  // empty.
  EXPECT_EQ(run({{"action", "check"}}).value, (json{{"available", true}, {"folder", nullptr}}));
  EXPECT_TRUE(chooser.starts.empty());
  chooser.answer = "/home/ada/Backups";
  EXPECT_EQ(run({{"action", "choose"}, {"current", "/home/ada"}}).value,
            (json{{"available", true}, {"folder", "/home/ada/Backups"}}));
  chooser.answer.reset();
  // A cancelled choice still replies ok with a null folder, and a choose without current passes an
  // empty start.
  EXPECT_EQ(run({{"action", "choose"}}).value, (json{{"available", true}, {"folder", nullptr}}));
  EXPECT_EQ(chooser.starts, (std::vector<std::string>{"/home/ada", ""}));
  // An unknown action such as open is an argument error.
  EXPECT_EQ(run({{"action", "open"}}).status, ReplyStatus::bad_arguments);
}

}  // namespace
}  // namespace quenby
