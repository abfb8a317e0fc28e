/*
 * Tests the four provider-key commands against the host's in-memory credential store, using peek
 * to see exactly what each command stored. Keys are saved under the current service name. An entry
 * under the earlier service name is read as a fallback and copied forward, and remove deletes it
 * together with the current one. The tests also cover the id rule, trimming and the byte limit,
 * and the sentences for store faults, none of which may contain the key.
 */
#include <gtest/gtest.h>

#include "support/test_host.hpp"

namespace quenby {
namespace {

using nlohmann::json;

// An entry id pairs a service name with the provider id; the commands save under current.
const platform::CredentialEntryId current(const std::string& id) { return {"Quenby AI Provider Keys", id}; }
const platform::CredentialEntryId legacy(const std::string& id) { return {"Pallo AI Provider Keys", id}; }

struct ProviderKeys : ::testing::Test {
  testing::TestHost host;
  CommandReply save(const std::string& id, const std::string& key) {
    return host.run("quenby_save_cloud_provider_secret", {{"providerId", id}, {"apiKey", key}});
  }
  CommandReply get(const std::string& id) { return host.run("quenby_get_cloud_provider_secret", {{"providerId", id}}); }
  CommandReply has(const std::string& id) { return host.run("quenby_has_cloud_provider_secret", {{"providerId", id}}); }
  CommandReply remove(const std::string& id) {
    return host.run("quenby_remove_cloud_provider_secret", {{"providerId", id}});
  }
};

TEST_F(ProviderKeys, IdRule) {
  const struct {
    std::string id;
    bool valid;
  } cases[] = {
      {std::string(96, 'a'), true}, {std::string(97, 'a'), false}, {"openai-main_2", true},
      {"", false},  {"open ai", false}, {"open.ai", false}, {"caf\xC3\xA9", false}, {"Z9-_", true},
  };
  // Every command checks the id. Up to 96 ASCII letters, digits, hyphens and underscores pass; 97
  // bytes, an empty id, a space, a dot or a non-ASCII letter fail with one sentence.
  for (const auto& c : cases) {
    for (const auto& reply : {save(c.id, "sk-1"), get(c.id), has(c.id), remove(c.id)}) {
      if (c.valid) {
        EXPECT_EQ(reply.status, ReplyStatus::ok) << c.id << ": " << reply.message;
      } else {
        EXPECT_EQ(reply.message, "That provider profile is not valid.") << c.id;
      }
    }
  }
}

TEST_F(ProviderKeys, SaveTrimsAndKeepsTheOldKeyForAnEmptyOne) {
  ASSERT_EQ(save("openai", "  sk-test \n").status, ReplyStatus::ok);
  EXPECT_EQ(host.credentials.peek(current("openai")), "sk-test");
  EXPECT_EQ(get("openai").value, "sk-test");
  EXPECT_EQ(has("openai").value, true);

  // A key made only of whitespace leaves the saved key in place instead of erasing it.
  ASSERT_EQ(save("openai", " \t ").status, ReplyStatus::ok);
  EXPECT_EQ(get("openai").value, "sk-test");
  ASSERT_EQ(save("openai", "\xC2\xA0sk-2\xE3\x80\x80").status, ReplyStatus::ok);  // Unicode spaces
  EXPECT_EQ(get("openai").value, "sk-2");

  // A never-saved id reads as null and reports has as false, both with an ok reply.
  EXPECT_EQ(get("never").value, nullptr);
  EXPECT_EQ(has("never").value, false);
}

TEST_F(ProviderKeys, LengthLimitCountsBytesAfterTrimming) {
  // 4096 bytes passes once the two spaces on each side are trimmed; 4097 bytes fails and leaves
  // this key unchanged.
  EXPECT_EQ(save("p", "  " + std::string(4096, 'k') + "  ").status, ReplyStatus::ok);
  const auto too_long = save("p", std::string(4097, 'x'));
  EXPECT_EQ(too_long.message, "That key is longer than Quenby can save safely.");
  EXPECT_EQ(get("p").value, std::string(4096, 'k'));
}

TEST_F(ProviderKeys, EarlierProductKeysAreCopiedForwardAndRemovedFromBoth) {
  host.credentials.put(legacy("openai"), "sk-old");
  // has alone copies the earlier entry forward and leaves the earlier one in place.
  EXPECT_EQ(has("openai").value, true);
  EXPECT_EQ(host.credentials.peek(current("openai")), "sk-old");
  EXPECT_EQ(host.credentials.peek(legacy("openai")), "sk-old");

  host.credentials.put(legacy("anthropic"), "sk-ant");
  EXPECT_EQ(get("anthropic").value, "sk-ant");
  EXPECT_EQ(host.credentials.peek(current("anthropic")), "sk-ant");

  // remove clears both entries, and removing an id that was never saved still replies ok.
  ASSERT_EQ(remove("openai").status, ReplyStatus::ok);
  EXPECT_FALSE(host.credentials.peek(current("openai")));
  EXPECT_FALSE(host.credentials.peek(legacy("openai")));
  EXPECT_EQ(has("openai").value, false);
  EXPECT_EQ(remove("never-saved").status, ReplyStatus::ok);
}

TEST_F(ProviderKeys, StoreFailuresGiveTheirSentencesAndNeverTheKey) {
  using Faults = platform::MemoryCredentialStore::Faults;
  ASSERT_EQ(save("openai", "sk-PLANTED-SECRET").status, ReplyStatus::ok);
  const struct {
    Faults faults;
    std::string save_sentence, get_sentence, remove_sentence;
  } cases[] = {
      {{.unavailable = true}, "Quenby could not open the system keychain.",
       "Quenby could not open the system keychain.", "Quenby could not open the system keychain."},
      {{.locked = true}, "Quenby could not save that key in the system keychain.",
       "Quenby could not read that key from the system keychain.",
       "Quenby could not remove that key from the system keychain."},
  };
  for (const auto& c : cases) {
    // unavailable gives every command the open sentence. locked gives save, read and remove each
    // their own sentence, and has shares the read sentence.
    host.credentials.set_faults(c.faults);
    const auto s = save("openai", "sk-PLANTED-SECRET");
    const auto g = get("openai");
    const auto h = has("openai");
    const auto r = remove("openai");
    EXPECT_EQ(s.message, c.save_sentence);
    EXPECT_EQ(g.message, c.get_sentence);
    EXPECT_EQ(h.message, c.get_sentence);
    EXPECT_EQ(r.message, c.remove_sentence);
    // No reply text may carry any part of the key.
    for (const auto* reply : {&s, &g, &h, &r}) {
      EXPECT_EQ(reply->message.find("PLANTED"), std::string::npos);
    }
  }
  host.credentials.set_faults({});
  EXPECT_EQ(get("openai").value, "sk-PLANTED-SECRET");  // nothing was lost by the failures
}

}  // namespace
}  // namespace quenby
