// The interface language before and outside a signed-in account: PublicLocaleController mirrors the
// interface-language preference, and publicLocaleProvider holds it for the life of the container.
//
//   container.read(talvaris::publicLocaleProvider);                               // SupportedAppLocale
//   container.read(talvaris::publicLocaleProvider.notifier())->select(talvaris::SupportedAppLocale::german);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/os/preferences.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/l10n/supported_app_locale.h"

namespace talvaris {

class UiLanguagePreference;

class PublicLocaleController : public kit::Notifier<SupportedAppLocale> {
 public:
  // Starts at the preference's language and follows its notifications.
  explicit PublicLocaleController(std::shared_ptr<UiLanguagePreference> preference);
  ~PublicLocaleController() override;

  SupportedAppLocale locale() const { return state(); }

  // An explicit user choice: stored by the preference; the state follows when the preference notifies.
  // Passes on the preference's errors (kit::StateError "ui_language.closed").
  void select(SupportedAppLocale locale);
  // The preference's count of explicit choices; a caller compares it around an account save.
  std::int64_t choiceCounter() const;
  // The account's language becomes the interface language unless the user chose one; none after sign-out.
  void adoptAccountLanguage(std::optional<SupportedAppLocale> locale);
  // Unsubscribes and disposes the preference (which closes its store).
  void close();

 private:
  void sync();

  std::shared_ptr<UiLanguagePreference> preference_;
  std::function<void()> stopListening_;
  bool closed_ = false;
};

// The platform's local preferences; the product composition overrides it.
extern const kit::Provider<std::shared_ptr<kit::Preferences>> localPreferencesProvider;
// The platform locale's language tag, such as "pl-PL"; tests override it.
extern const kit::Provider<std::string> platformLanguageTagProvider;
// Kept alive for the life of the container.
extern const kit::NotifierProvider<PublicLocaleController> publicLocaleProvider;

}  // namespace talvaris
