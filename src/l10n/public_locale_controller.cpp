// The public locale controller and its providers.
#include "src/l10n/public_locale_controller.h"

#include "kit/intl/language.h"
#include "src/tools/platform/personal_backend/persistent_ui_language_store.h"
#include "src/tools/platform/personal_backend/ui_language_preference.h"

namespace talvaris {

// Keeps the notifier's state in step with the language held by a shared UiLanguagePreference.
// Choices and account languages go only to the preference; its notification then runs sync, which
// copies the language back into the state. publicLocaleProvider assembles store, preference and
// controller and closes the controller on disposal.
PublicLocaleController::PublicLocaleController(std::shared_ptr<UiLanguagePreference> preference)
    : preference_(std::move(preference)) {
  setState(SupportedAppLocale::fromLanguageCode(preference_->language()));
  stopListening_ = preference_->addListener([this] { sync(); });
}

PublicLocaleController::~PublicLocaleController() {
  close();
}

void PublicLocaleController::sync() {
  if (closed_) return;
  setState(SupportedAppLocale::fromLanguageCode(preference_->language()));
}

void PublicLocaleController::select(SupportedAppLocale locale) {
  preference_->choose(locale.languageCode());
}

std::int64_t PublicLocaleController::choiceCounter() const {
  return preference_->choiceCounter();
}

void PublicLocaleController::adoptAccountLanguage(std::optional<SupportedAppLocale> locale) {
  if (locale) {
    preference_->adoptAccountLanguage(locale->languageCode());
  } else {
    preference_->adoptAccountLanguage(std::nullopt);
  }
}

void PublicLocaleController::close() {
  if (closed_) return;
  // Set before unsubscribing and disposing, so a repeated call, such as the destructor's after the
  // provider's, returns at once, and a late notification leaves the state alone.
  closed_ = true;
  if (stopListening_) stopListening_();
  preference_->dispose();
}

const kit::Provider<std::string> platformLanguageTagProvider = kit::Provider<std::string>([](kit::Ref&) {
                                                                 return kit::intl::systemLanguage();
                                                               }).named("platformLanguageTagProvider");

const kit::NotifierProvider<PublicLocaleController> publicLocaleProvider =
    kit::NotifierProvider<PublicLocaleController>([](kit::Ref& ref) {
      auto store =
          createUiLanguageStore(ref.watch(localPreferencesProvider), ref.watch(platformLanguageTagProvider));
      auto controller =
          std::make_shared<PublicLocaleController>(std::make_shared<UiLanguagePreference>(store));
      // The weak pointer keeps this callback from owning the controller. If the controller is
      // already gone, its destructor has run close.
      ref.onDispose([weak = std::weak_ptr<PublicLocaleController>(controller)] {
        if (auto c = weak.lock()) c->close();
      });
      return controller;
    }).named("publicLocaleProvider");

const kit::Provider<std::shared_ptr<kit::Preferences>> localPreferencesProvider =
    kit::portProvider<kit::Preferences>("Preferences");

}  // namespace talvaris
