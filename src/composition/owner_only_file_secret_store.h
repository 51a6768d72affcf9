// OwnerOnlyFileSecretStore: secrets in one file readable and writable by its owner only (mode 0600), for
// machines where no credential service runs. The file is replaced whole on every change, written to a
// temporary file of the same mode first, so a crash leaves the old or the new secrets.
//
//   auto store = std::make_shared<talvaris::OwnerOnlyFileSecretStore>(folder / "secrets.json");
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "kit/os/secret_store.h"

namespace talvaris {

class OwnerOnlyFileSecretStore final : public kit::SecretStore {
 public:
  explicit OwnerOnlyFileSecretStore(std::filesystem::path file);

  kit::Future<std::optional<std::string>> get(const std::string& key) override;
  // Fails with kit::StateError naming the file (never the value) when it cannot be written.
  kit::Future<void> set(const std::string& key, const std::string& value) override;
  kit::Future<void> remove(const std::string& key) override;

 private:
  std::map<std::string, std::string> readAll() const;
  void writeAll(const std::map<std::string, std::string>& secrets) const;
  std::filesystem::path file_;
};

}  // namespace talvaris
