#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/url_opener.hpp"
#include "support/test_host.hpp"

namespace quenby {
namespace {

constexpr const char* kCouldNotOpen = "Quenby could not open that link.";
constexpr const char* kOnlyWeb = "Quenby only opens web links from here.";

TEST(LinkOpener, OpensOnlyWebLinksInTheirNormalisedForm) {
  struct Case {
    const char* url;
    std::string opened;   // what the opener receives, when accepted
    std::string failure;  // otherwise the sentence
  };
  const std::vector<Case> cases = {
      {"https://ollama.com/download", "https://ollama.com/download", ""},
      {"HTTPS://Ollama.COM/Download", "https://ollama.com/Download", ""},
      {"  http://example.com\n", "http://example.com/", ""},
      {"http://example.com/a b/c d?x y#z w", "http://example.com/a%20b/c%20d?x%20y#z%20w", ""},
      {"https://example.com:443/./a/../b?q='1'", "https://example.com/b?q=%271%27", ""},
      {"https://user:pa ss@example.com/", "https://user:pa%20ss@example.com/", ""},
      {"https://m\u00FCnchen.de/", "https://xn--mnchen-3ya.de/", ""},
      {"http://0x7f.1:8080", "http://127.0.0.1:8080/", ""},
      {"http://[0:0::1]/", "http://[::1]/", ""},
      {"https:example.com", "https://example.com/", ""},
      {"/journal", "", kCouldNotOpen},
      {"", "", kCouldNotOpen},
      {"example.com", "", kCouldNotOpen},
      {"http://", "", kCouldNotOpen},
      {"https://exa mple.com/", "", kCouldNotOpen},
      {"http://[::1/", "", kCouldNotOpen},
      {"http://example.com:65536/", "", kCouldNotOpen},
      {"http://1.2.3.256/", "", kCouldNotOpen},
      {"mailto:someone@example.com", "", kOnlyWeb},
      {"file:///etc/passwd", "", kOnlyWeb},
      {"ftp://example.com/", "", kOnlyWeb},
      {"javascript:alert(1)", "", kOnlyWeb},
      {"quenby://settings", "", kOnlyWeb},
      {"httpx://example.com", "", kOnlyWeb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    testing::TestHost host;
    const auto reply = host.run("quenby_open_external_url", {{"url", c.url}});
    if (c.failure.empty()) {
      ASSERT_EQ(reply.status, ReplyStatus::ok) << reply.message;
      EXPECT_TRUE(reply.value.is_null());
      EXPECT_EQ(host.url_opener.opened(), std::vector<std::string>{c.opened});
    } else {
      EXPECT_EQ(reply.status, ReplyStatus::failed);
      EXPECT_EQ(reply.message, c.failure);
      EXPECT_TRUE(host.url_opener.opened().empty());
    }
  }
}

TEST(LinkOpener, ReportsAnOpenerThatCannotStart) {
  testing::TestHost host;
  host.url_opener.set_fails(true);
  EXPECT_EQ(host.run("quenby_open_external_url", {{"url", "https://ollama.com"}}).message,
            "Quenby could not open your browser.");
  EXPECT_EQ(host.run("quenby_open_external_url", nlohmann::json::object()).status,
            ReplyStatus::bad_arguments);
}

// The real opener: a stand-in program records the arguments it was started with.
TEST(LinkOpener, StartsTheProgramDirectlyWithTheLinkAsItsOnlyArgument) {
  const testing::TempDir dir;
  const auto script = dir.path() / "opener";
  const auto record = dir.path() / "arguments";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".part\"\nmv \""
        << record.string() << ".part\" \"" << record.string() << "\"\n";
  }
  ::chmod(script.c_str(), 0700);

  const auto opener = platform::make_program_url_opener(script.string());
  const std::string url = "https://example.com/a;b&c=$(id)|x`y`";
  ASSERT_TRUE(opener->open(url));
  // The program runs on its own; wait for what it wrote.
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1\n" + url + "\n");

  EXPECT_FALSE(platform::make_program_url_opener((dir.path() / "missing").string())->open(url));
}

}  // namespace
}  // namespace quenby
