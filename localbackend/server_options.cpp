// The server's command line, the environment file and the start banner.
#include "localbackend/server_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/core/errors.h"
#include "localbackend/demo_accounts.h"

namespace talvaris::localbackend {

// The text ends with its own newline, so main streams it as it is, to standard output for --help
// and to standard error after a usage error.
const char* serverUsage() {
  return "usage: talvaris-localbackend [--data-dir DIR] [--reset] [--env-file FILE] [--verbose]\n"
         "  A local stand-in of the hosted backend on a free port of 127.0.0.1, with demo data.\n"
         "  --data-dir DIR   where the database lives (default ~/.local/share/Talvaris/localbackend)\n"
         "  --reset          forget what was stored and seed the demo data again\n"
         "  --env-file FILE  write SUPABASE_URL and SUPABASE_PUBLISHABLE_KEY for the application there\n"
         "  --verbose        tell every call on standard error\n";
}

std::filesystem::path defaultDataFolder(
    const std::function<std::optional<std::string>(const char*)>& environment) {
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask. With XDG_DATA_HOME=data and
  // HOME=/home/ala the result is /home/ala/.local/share/Talvaris/localbackend.
  if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return std::filesystem::path(*xdg) / "Talvaris" / "localbackend";
  }
  if (auto home = environment("HOME"); home && !home->empty()) {
    return std::filesystem::path(*home) / ".local" / "share" / "Talvaris" / "localbackend";
  }
  // The empty path is the signal that parseServerOptions turns into a usage error.
  return {};
}

// Arguments are read from left to right and the first --help or error ends the reading: "--help
// --port" shows the usage, "--port --help" is an error. A repeated option keeps its last value.
ParsedServerOptions parseServerOptions(
    const std::vector<std::string>& arguments,
    const std::function<std::optional<std::string>(const char*)>& environment) {
  ServerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes the word after the option and moves the loop's own index past it, so the value isn't
    // read again as an option. In "--data-dir /srv/lb --reset" i goes from 0 to 1 here, and the
    // loop goes on at 2.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return std::nullopt;
      (void)name;
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") return ShowUsage{};
    if (argument == "--reset") {
      options.reset = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--data-dir" || argument == "--env-file") {
      std::optional<std::string> given = value(argument.c_str());
      if (!given) return UsageError{argument + " needs a value"};
      if (argument == "--data-dir") {
        options.dataFolder = *given;
      } else {
        options.environmentFile = std::filesystem::path(*given);
      }
    } else {
      return UsageError{"unknown argument: " + argument};
    }
  }
  // The environment is asked only when no folder was given, so --data-dir works without HOME.
  if (options.dataFolder.empty()) options.dataFolder = defaultDataFolder(environment);
  if (options.dataFolder.empty()) return UsageError{"no data folder: give --data-dir or set HOME"};
  return options;
}

void writeEnvironmentFile(const std::filesystem::path& file, const std::string& url, const std::string& key) {
  const std::string text =
      "# Written by talvaris-localbackend for the local stand-in backend.\n"
      "SUPABASE_URL=" +
      url + "\nSUPABASE_PUBLISHABLE_KEY=" + key + "\n";
  std::error_code error;
  // The error code is deliberately not looked at: if the folder is still missing, the open below
  // fails and reports the reason.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  // The suffix is appended to the whole name, so ".env" becomes ".env.partial". Staying in the
  // same folder keeps the rename within one file system, where it replaces the target in one step.
  const std::filesystem::path partial = file.string() + ".partial";
  // The mode given to open counts only when the file is created, so the fchmod below also narrows
  // a partial file left from an earlier run. O_TRUNC drops that file's old content.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw kit::StateError("cannot write " + partial.string() + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);
  std::size_t written = 0;
  // write may take fewer bytes than offered. If it takes 50 of 120, the next round offers the
  // remaining 70 from offset 50.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before the clean-up, because close and unlink may overwrite errno.
      const int saved = errno;
      ::close(fd);
      ::unlink(partial.c_str());
      throw kit::StateError("cannot write " + partial.string() + ": " + std::strerror(saved));
    }
    written += static_cast<std::size_t>(n);
  }
  // The content is synced before the rename, so the final name doesn't come to point at data that
  // hasn't reached the disk.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  // A failed sync skips the rename, which leaves an earlier environment file as it was.
  if (!synced || ::rename(partial.c_str(), file.c_str()) != 0) {
    const int saved = errno;
    ::unlink(partial.c_str());
    throw kit::StateError("cannot write " + file.string() + ": " + std::strerror(saved));
  }
}

std::string readyBanner(const std::string& url, const std::filesystem::path& database,
                        const std::string& secondFactorCode) {
  std::string banner = "Talvaris local backend at " + url + " (data: " + database.string() + ")\n";
  banner += "Demo accounts (email / password):\n";
  for (const demo::DemoAccount& account : demo::kAccounts) {
    std::string line = std::string("  ") + account.email + " / " + account.password;
    // Pads the account text to 48 characters so that the descriptions line up. A line of 41 gets 7
    // spaces, then the two separating ones; a longer line isn't cut and pushes its description to
    // the right.
    if (line.size() < 48) line.append(48 - line.size(), ' ');
    banner += line + "  " + account.what + "\n";
  }
  banner += "Second-factor code (the operator's saves ask for it): " + secondFactorCode + "\n";
  return banner;
}

}  // namespace talvaris::localbackend
