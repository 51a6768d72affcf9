// UiLanguagePreference: the change-notifying holder of the current interface language over its store.
// An explicit choice wins over an adopted account language, which wins over the stored, then the system
// language, then "en". Listeners hear only real changes.
//
//   talvaris::UiLanguagePreference preference(store);
//   preference.choose("de");                 // stored as "choice:de"
//   preference.adoptAccountLanguage("pl");   // ignored while a choice exists
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"

namespace talvaris {

class UiLanguageStore;

class UiLanguagePreference {
 public:
  explicit UiLanguagePreference(std::shared_ptr<UiLanguageStore> store);
  ~UiLanguagePreference();
  UiLanguagePreference(const UiLanguagePreference&) = delete;
  UiLanguagePreference& operator=(const UiLanguagePreference&) = delete;

  // "pl", "en" or "de".
  const std::string& language() const { return language_; }
  // Rises with every choose(); a caller compares it around an account save.
  std::int64_t choiceCounter() const { return choices_.generation(); }

  // kit::StateError "ui_language.closed" after dispose; kit::ArgumentError on "language" for an
  // unsupported code (nothing changes then).
  void choose(std::string_view code);
  // The account's language, or none after sign-out.
  void adoptAccountLanguage(std::optional<std::string_view> code);
  // Once only: stops listening and disposes the store.
  void dispose();

  // Returns the function that removes the listener.
  std::function<void()> addListener(std::function<void()> listener);

 private:
  void readStore(bool publish);
  void publish();
  std::string resolve() const;

  std::shared_ptr<UiLanguageStore> store_;
  std::function<void()> stopListening_;
  std::optional<std::string> explicitChoice_;
  std::optional<std::string> accountLanguage_;
  std::optional<std::string> storedLanguage_;
  std::string systemLanguage_;
  std::string language_;
  kit::RequestClock<> choices_;  // moves on with every explicit choice
  bool closed_ = false;
  std::map<int, std::function<void()>> listeners_;
  int nextListenerId_ = 0;
  // Guards listener callbacks against a preference destroyed while notifying; last, so it dies first.
  kit::WeakFactory<UiLanguagePreference> weak_{this};
};

}  // namespace talvaris
