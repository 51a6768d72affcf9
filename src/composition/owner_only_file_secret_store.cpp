// The owner-only secrets file.
#include "src/composition/owner_only_file_secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json.h"

namespace talvaris {

OwnerOnlyFileSecretStore::OwnerOnlyFileSecretStore(std::filesystem::path file) : file_(std::move(file)) {}

std::map<std::string, std::string> OwnerOnlyFileSecretStore::readAll() const {
  std::map<std::string, std::string> secrets;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return secrets;
  std::stringstream text;
  text << in.rdbuf();
  const kit::Json json = kit::json::tryParse(text.str()).value_or(kit::Json());
  if (!json.isObject()) return secrets;  // an unreadable file holds nothing usable
  for (const kit::JsonMember& entry : json.members()) {
    if (entry.value.isString()) secrets[std::string(entry.key)] = std::string(entry.value.asString());
  }
  return secrets;
}

namespace {

// The folders up to the file: each one missing is made listable by its owner only, and so is the file's
// own folder, which holds nothing but the application's files.
void makeOwnerOnlyFolders(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    makeOwnerOnlyFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      throw kit::StateError("The secrets folder cannot be made: " + folder.string());
  }
}

}  // namespace

void OwnerOnlyFileSecretStore::writeAll(const std::map<std::string, std::string>& secrets) const {
  kit::JsonObjectBuilder json;
  for (const auto& [key, value] : secrets) json.set(key, value);
  const std::string text = kit::json::compact(json.build());
  makeOwnerOnlyFolders(file_.parent_path());
  if (!file_.parent_path().empty()) ::chmod(file_.parent_path().c_str(), 0700);
  const std::filesystem::path temporary = file_.string() + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw kit::StateError("The secrets file cannot be written: " + file_.string());
  ::fchmod(fd, 0600);
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      ::close(fd);
      throw kit::StateError("The secrets file cannot be written: " + file_.string());
    }
    written += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  std::filesystem::rename(temporary, file_);
}

kit::Future<std::optional<std::string>> OwnerOnlyFileSecretStore::get(const std::string& key) {
  std::map<std::string, std::string> secrets = readAll();
  auto it = secrets.find(key);
  if (it == secrets.end()) co_return std::nullopt;
  co_return it->second;
}

kit::Future<void> OwnerOnlyFileSecretStore::set(const std::string& key, const std::string& value) {
  std::map<std::string, std::string> secrets = readAll();
  secrets[key] = value;
  writeAll(secrets);
  co_return;
}

kit::Future<void> OwnerOnlyFileSecretStore::remove(const std::string& key) {
  std::map<std::string, std::string> secrets = readAll();
  if (secrets.erase(key) > 0) writeAll(secrets);
  co_return;
}

}  // namespace talvaris
