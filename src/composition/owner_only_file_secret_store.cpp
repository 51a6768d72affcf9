// The owner-only secrets file.
#include "src/composition/owner_only_file_secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json.h"

namespace talvaris {

OwnerOnlyFileSecretStore::OwnerOnlyFileSecretStore(std::filesystem::path file) : file_(std::move(file)) {}

// Reads the file afresh on each call and caches nothing, so a new store over the same path finds
// what an earlier one wrote. A file that cannot be opened gives an empty map, which is what the
// first set starts from.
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
    // Parents come first, since mkdir makes one level only. The recursion ends at a folder that
    // exists or at the empty parent of a relative path.
    makeOwnerOnlyFolders(folder.parent_path());
    // EEXIST is no failure: another process may have made the folder since the check above.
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
  // The mode given to mkdir covers only folders made here, so one that already existed is
  // tightened now. A bare file name has an empty parent, and the working directory keeps its mode.
  if (!file_.parent_path().empty()) ::chmod(file_.parent_path().c_str(), 0700);
  // A name of its own (mkstemp opens it 0600 and never follows a file already there), removed on failure.
  std::string temporary = file_.string() + ".XXXXXX";
  // mkstemp fills in the X's within the string itself, so from here on it holds the real name that
  // unlink and rename need.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw kit::StateError("The secrets file cannot be written: " + file_.string());
  // Throws, so nothing after a call to it runs. Callers pass -1 once close has been called,
  // because a second close could hit a reused descriptor number.
  const auto fail = [&](int open) {
    if (open >= 0) ::close(open);
    ::unlink(temporary.c_str());
    throw kit::StateError("The secrets file cannot be written: " + file_.string());
  };
  if (::fchmod(fd, 0600) != 0) fail(fd);
  std::size_t written = 0;
  // write may take less than it was given: if 60 of 100 bytes go first, the next call sends the
  // last 40.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(fd);
    written += static_cast<std::size_t>(n);
  }
  // The content is flushed before the rename gives it the real name.
  if (::fsync(fd) != 0) fail(fd);
  if (::close(fd) != 0) fail(-1);
  if (::rename(temporary.c_str(), file_.c_str()) != 0) fail(-1);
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
  // An unknown key writes nothing, so it does not even create the file.
  if (secrets.erase(key) > 0) writeAll(secrets);
  co_return;
}

}  // namespace talvaris
