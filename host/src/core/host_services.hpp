#pragma once
// What the command bodies reach: the per-user data folder, the credential store, the approval
// map and the outward-facing pieces of the AI gateway and link opener. The program fills it
// with the real platform services; tests fill it with temporary folders, an in-memory store,
// fake endpoints and a recording opener.

namespace quenby::platform {
class DataFolder;
class CredentialStore;
class UrlOpener;
class FolderChooser;
}  // namespace quenby::platform

namespace quenby::ai {
class AiApprovalTokens;
struct ProviderEndpoints;
}  // namespace quenby::ai

namespace quenby {

struct HostServices {
  const platform::DataFolder* data_folder = nullptr;
  platform::CredentialStore* credentials = nullptr;
  ai::AiApprovalTokens* approvals = nullptr;
  const ai::ProviderEndpoints* endpoints = nullptr;
  platform::UrlOpener* url_opener = nullptr;
  // Only the window has one; without it the page takes a typed folder path.
  platform::FolderChooser* folder_chooser = nullptr;
};

}  // namespace quenby
