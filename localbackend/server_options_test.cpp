// The server's command line and the environment file it writes for the application.
#include "localbackend/server_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace talvaris::localbackend {
namespace {

// An environment in which no variable is set, for the case where no folder can be derived.
std::optional<std::string> noVariables(const char*) {
  return std::nullopt;
}

TEST(ServerOptions, ReadsTheCommandLine) {
  // Answers for HOME alone, so the first case also proves the fallback taken when XDG_DATA_HOME is
  // unset.
  auto home = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "HOME") return std::string("/home/ala");
    return std::nullopt;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::function<std::optional<std::string>(const char*)> environment;
    // The parsed variant is flattened into one string so that all three alternatives fit the same
    // table. A missing environment file shows as "-", and the flags as 0 or 1.
    std::string outcome;  // "options <folder> <reset> <env> <verbose>", "usage" or "error: ..."
  };
  // "--data-dir" appears both as the last word and with an empty word after it, since the parser
  // treats the two alike. The last row has neither a folder nor any variable to derive one from.
  const std::vector<Case> cases = {
      {{}, home, "options /home/ala/.local/share/Talvaris/localbackend 0 - 0"},
      {{"--data-dir", "/srv/lb", "--reset", "--env-file", "a/.env", "--verbose"},
       home,
       "options /srv/lb 1 a/.env 1"},
      {{},
       [](const char* name) -> std::optional<std::string> {
         return std::string(name) == "XDG_DATA_HOME" ? std::optional<std::string>("/xdg") : std::nullopt;
       },
       "options /xdg/Talvaris/localbackend 0 - 0"},
      {{"--help"}, home, "usage"},
      {{"--data-dir"}, home, "error: --data-dir needs a value"},
      {{"--data-dir", ""}, home, "error: --data-dir needs a value"},
      {{"--port", "80"}, home, "error: unknown argument: --port"},
      {{}, noVariables, "error: no data folder: give --data-dir or set HOME"},
  };
  for (const Case& c : cases) {
    ParsedServerOptions parsed = parseServerOptions(c.arguments, c.environment);
    std::string outcome;
    if (const auto* options = std::get_if<ServerOptions>(&parsed)) {
      outcome = "options " + options->dataFolder.string() + " " + std::to_string(options->reset) + " " +
                (options->environmentFile ? options->environmentFile->string() : "-") + " " +
                std::to_string(options->verbose);
    } else if (std::holds_alternative<ShowUsage>(parsed)) {
      outcome = "usage";
    } else {
      outcome = "error: " + std::get<UsageError>(parsed).message;
    }
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST(ServerOptions, WritesTheEnvironmentFileForItsOwnerOnly) {
  // mkdtemp overwrites the X characters in place, so this must be a modifiable string; afterwards
  // it holds the name of the real folder.
  std::string folder = (std::filesystem::temp_directory_path() / "localbackend-env-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  // The "assets" folder doesn't exist yet, so the first write also has to create it.
  const std::filesystem::path file = std::filesystem::path(folder) / "assets" / ".env";
  writeEnvironmentFile(file, "http://127.0.0.1:5000", "sb_publishable_x");
  writeEnvironmentFile(file, "http://127.0.0.1:5001", "sb_publishable_x");  // replaces the first
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  // Searching for the two lines as one piece checks their order and the newlines, and leaves the
  // heading comment free to change. The port 5001 proves that the second write won.
  EXPECT_NE(
      text.str().find("SUPABASE_URL=http://127.0.0.1:5001\nSUPABASE_PUBLISHABLE_KEY=sb_publishable_x\n"),
      std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions, which must be
  // exactly read and write for the owner.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The rename must have moved the partial file away, leaving nothing beside the result.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
  std::filesystem::remove_all(folder);
}

// readyBanner only formats what it is given, so no server or database is needed here. The
// addresses and passwords are spelled out, so a change to the demo accounts must be repeated in
// this list. The padding and descriptions after each password are not checked.
TEST(ServerOptions, TheBannerNamesEveryDemoAccount) {
  const std::string banner = readyBanner("http://127.0.0.1:5000", "/data/backend.sqlite3", "654321");
  for (const char* line :
       {"owner@demo.talvaris.test / demo-owner-1", "member@demo.talvaris.test / demo-member-1",
        "operator@demo.talvaris.test / demo-operator-1", "portal@demo.talvaris.test / demo-portal-1",
        "http://127.0.0.1:5000", "Second-factor code (the operator's saves ask for it): 654321"}) {
    EXPECT_NE(banner.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace talvaris::localbackend
