#pragma once
// The credential store on the freedesktop Secret Service (gnome-keyring, KWallet, KeePassXC),
// through libsecret. Entries are items with the attributes `service` and `account`.

#include <chrono>
#include <memory>

#include "platform/credential_store.hpp"

namespace quenby::platform {

// `timeout` bounds every call, including one that waits on an unlock prompt.
std::unique_ptr<CredentialStore> make_secret_service_store(
    std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace quenby::platform
