// What the executable brings to the product: the platform's ports and the initialised backend client. The
// composition root holds them; each module's root-scope bindings read them through its ModuleContext.
#pragma once
#include <memory>

#include "src/core/app_settings_providers.h"

namespace kit {
class AppLifecycle;
class Clock;
class Clipboard;
class FilePicker;
class Preferences;
class SecretStore;
class UrlLauncher;
}  // namespace kit
namespace kit::backend {
class Client;
}
namespace kit::http {
class Client;
}
namespace kit::media {
class PdfWriter;
class SvgRenderer;
}  // namespace kit::media

namespace talvaris {

struct TalvarisPlatformPorts {
  std::shared_ptr<kit::http::Client> http{};
  std::shared_ptr<kit::Preferences> preferences{};
  std::shared_ptr<kit::SecretStore> secrets{};
  std::shared_ptr<kit::Clock> clock{};
  std::shared_ptr<kit::UrlLauncher> urlLauncher{};
  std::shared_ptr<kit::Clipboard> clipboard{};
  std::shared_ptr<kit::FilePicker> filePicker{};   // the open and save dialogs
  std::shared_ptr<kit::AppLifecycle> lifecycle{};  // the host's foreground and background
  std::shared_ptr<kit::backend::Client> backend{};
  std::shared_ptr<kit::media::PdfWriter> pdfWriter{};      // the tools' PDF files
  std::shared_ptr<kit::media::SvgRenderer> svgRenderer{};  // previews of the tools' SVG documents
  AppSettings settings{};
};

}  // namespace talvaris
