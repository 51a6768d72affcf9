// The platform's ports that the composition root binds for the whole application: the HTTP client, the
// credential store, the wall clock and the clipboard (local preferences: localPreferencesProvider in l10n).
//
//   std::shared_ptr<kit::Clock> clock = ref.read(talvaris::appClockProvider);
#pragma once
#include <memory>

#include "kit/state/provider.h"

namespace kit {
class Clock;
class Clipboard;
class FilePicker;
class SecretStore;
class UrlLauncher;
}  // namespace kit
namespace kit::http {
class Client;
}

namespace talvaris {

inline const auto appHttpClientProvider = kit::portProvider<kit::http::Client>("HttpClient");
inline const auto appSecretStoreProvider = kit::portProvider<kit::SecretStore>("SecretStore");
inline const auto appUrlLauncherProvider = kit::portProvider<kit::UrlLauncher>("UrlLauncher");
inline const auto appClockProvider = kit::portProvider<kit::Clock>("Clock");
inline const auto appClipboardProvider = kit::portProvider<kit::Clipboard>("Clipboard");
// The platform's open and save dialogs.
inline const auto appFilePickerProvider = kit::portProvider<kit::FilePicker>("FilePicker");

}  // namespace talvaris
