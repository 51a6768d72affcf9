// The interface-language preference.
#include "src/tools/platform/personal_backend/ui_language_preference.h"

#include <vector>

#include "kit/core/errors.h"
#include "src/tools/platform/personal_backend/persistent_ui_language_store.h"
#include "src/tools/platform/personal_backend/ui_language.h"

namespace talvaris {

// Holds the language in force and keeps it in step with the store, whose signals lead to
// readStore. Every change first updates one of the source fields (choice, account, stored,
// system), then publish resolves them again and calls the listeners if the result differs from
// language_. The constructor fills language_ directly, so the first value is not announced.
UiLanguagePreference::UiLanguagePreference(std::shared_ptr<UiLanguageStore> store)
    : store_(std::move(store)) {
  const UiLanguageStorageSnapshot snapshot = store_->read();
  storedLanguage_ = normalizeUiLanguage(snapshot.language);
  if (snapshot.explicitChoice) explicitChoice_ = storedLanguage_;
  systemLanguage_ = snapshot.systemLanguage;
  language_ = resolve();
  kit::WeakRef<UiLanguagePreference> alive = weak_.get();
  stopListening_ = store_->listen([this, alive] {
    if (alive.get()) readStore(true);
  });
}

UiLanguagePreference::~UiLanguagePreference() {
  // Invalidated first, so a store signal or a kept removal function that runs later finds no live
  // object and does nothing.
  weak_.invalidate();
  if (!closed_ && stopListening_) stopListening_();
}

std::string UiLanguagePreference::resolve() const {
  if (explicitChoice_) return *explicitChoice_;
  if (accountLanguage_) return *accountLanguage_;
  if (storedLanguage_) return *storedLanguage_;
  if (auto system = normalizeUiLanguage(systemLanguage_)) return *system;
  return "en";
}

void UiLanguagePreference::readStore(bool publishAfter) {
  if (closed_) return;
  const UiLanguageStorageSnapshot snapshot = store_->read();
  storedLanguage_ = normalizeUiLanguage(snapshot.language);
  systemLanguage_ = snapshot.systemLanguage;
  if (snapshot.explicitChoice && storedLanguage_) {
    const bool differs = explicitChoice_ != storedLanguage_;
    // Set before the write, so a nested read of the same choice finds no difference and does not
    // write again.
    explicitChoice_ = storedLanguage_;
    if (differs) store_->writeChoice(*storedLanguage_);
  }
  if (publishAfter) publish();
}

void UiLanguagePreference::publish() {
  if (closed_) return;
  std::string resolved = resolve();
  if (resolved == language_) return;
  language_ = std::move(resolved);
  std::vector<std::function<void()>> copy;
  // The callbacks are copied because a listener may add or remove listeners, which would disturb a
  // loop over the map itself.
  for (const auto& entry : listeners_) copy.push_back(entry.second);
  kit::WeakRef<UiLanguagePreference> alive = weak_.get();
  for (const auto& listener : copy) {
    // A listener may destroy this object; the check comes before each call, and no member is
    // touched afterwards.
    if (!alive.get()) return;
    listener();
  }
}

void UiLanguagePreference::choose(std::string_view code) {
  const auto language = normalizeUiLanguage(code);
  if (closed_) throw kit::StateError("ui_language.closed");
  if (!language) throw kit::ArgumentError("Unsupported language: " + std::string(code));
  choices_.invalidate();
  explicitChoice_ = language;
  store_->writeChoice(*language);
  publish();
}

void UiLanguagePreference::adoptAccountLanguage(std::optional<std::string_view> code) {
  if (closed_) return;
  // Picks up a choice the store has learned of meanwhile, so the account language is not cached
  // over it. Publishing waits until the end, so listeners don't hear an intermediate language.
  readStore(false);
  accountLanguage_ =
      code ? std::optional<std::string>(normalizeUiLanguage(code).value_or("en")) : std::nullopt;
  if (!explicitChoice_ && accountLanguage_) {
    // Keeping the account language as the stored one makes it survive sign-out, when
    // accountLanguage_ becomes empty.
    storedLanguage_ = accountLanguage_;
    store_->cacheAccountLanguage(*accountLanguage_);
  }
  publish();
}

void UiLanguagePreference::dispose() {
  if (closed_) return;
  closed_ = true;
  if (stopListening_) stopListening_();
  store_->dispose();
  listeners_.clear();
}

std::function<void()> UiLanguagePreference::addListener(std::function<void()> listener) {
  const int id = nextListenerId_++;
  listeners_.emplace(id, std::move(listener));
  kit::WeakRef<UiLanguagePreference> alive = weak_.get();
  return [this, alive, id] {
    if (alive.get()) listeners_.erase(id);
  };
}

}  // namespace talvaris
