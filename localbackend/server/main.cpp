// talvaris-localbackend: the local stand-in of the hosted backend, until SIGINT or SIGTERM.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/qt/qt_console_application.h"
#include "localbackend/local_area.h"
#include "localbackend/local_backend.h"
#include "localbackend/server_options.h"

namespace {

// Turns the null that getenv returns for an unset variable into nullopt. A variable that is set
// but empty comes back as an empty string, so the parser has to test for that itself.
std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// Runs the backend from start to stop. The application object is built first and so destroyed
// last, after the server that is created below it.
int serve(const talvaris::localbackend::ServerOptions& options, int& argc, char** argv) {
  kit::qt::QtConsoleApplication app(argc, argv);
  talvaris::localbackend::LocalBackendOptions backendOptions{.dataFolder = options.dataFolder,
                                                             .reset = options.reset,
                                                             .areas = talvaris::localbackend::localAreas()};
  // Without --verbose the log callback stays unset, whereas the mail callback below is set on
  // every run.
  if (options.verbose) backendOptions.log = [](const std::string& line) { std::cerr << line << std::endl; };
  backendOptions.mail = [](const std::string& line) {
    std::cerr << "talvaris-localbackend: " << line << std::endl;
  };
  // The conversion preview answers as the hosted pricing service does, not at once.
  backendOptions.answerDelays = {
      {"/rest/v1/rpc/preview_commerce_currency_price_v1", std::chrono::milliseconds(600)}};
  talvaris::localbackend::LocalBackend server(std::move(backendOptions));
  // The address and key come from the running server, so this can't move above its construction.
  // It stays ahead of the banner, so whoever waits for the banner finds the file in place.
  if (options.environmentFile) {
    talvaris::localbackend::writeEnvironmentFile(*options.environmentFile, server.url(),
                                                 server.publishableKey());
  }
  // The flush matters when standard output is a pipe, where the banner would otherwise sit in the
  // buffer while the event loop runs.
  std::cout << talvaris::localbackend::readyBanner(server.url(), server.databaseFile(),
                                                   server.backend().totpCode())
            << std::flush;
  const int code = app.run();
  server.persist();
  std::cout << "Talvaris local backend stopped." << std::endl;
  // Codes above 128 become 0, so 130 or 143 ends as success, while 1 or 128 is passed on
  // unchanged.
  return code > 128 ? 0 : code;  // a stop signal is the normal end
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const talvaris::localbackend::ParsedServerOptions parsed =
      talvaris::localbackend::parseServerOptions(arguments, environmentVariable);
  if (std::holds_alternative<talvaris::localbackend::ShowUsage>(parsed)) {
    std::cout << talvaris::localbackend::serverUsage();
    return 0;
  }
  if (const auto* error = std::get_if<talvaris::localbackend::UsageError>(&parsed)) {
    std::cerr << "talvaris-localbackend: " << error->message << "\n" << talvaris::localbackend::serverUsage();
    return 2;
  }
  // Exit codes are 0 for usage or a normal stop, 2 for a bad command line and 1 for an exception
  // that ends serve().
  try {
    return serve(std::get<talvaris::localbackend::ServerOptions>(parsed), argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "talvaris-localbackend: " << e.what() << std::endl;
    return 1;
  }
}
