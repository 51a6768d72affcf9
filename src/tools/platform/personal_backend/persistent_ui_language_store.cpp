// The persistent interface-language store.
#include "src/tools/platform/personal_backend/persistent_ui_language_store.h"

#include <deque>
#include <vector>

#include "kit/os/preferences.h"
#include "src/tools/platform/personal_backend/ui_language.h"

namespace talvaris {

// Writes run one after another in call order; a failed write is ignored and the chain goes on.
struct PersistentUiLanguageStore::WriteChain : std::enable_shared_from_this<WriteChain> {
  std::shared_ptr<kit::Preferences> preferences;
  std::deque<std::string> queue;
  kit::Future<void> inFlight;
  // True from the first append until next finds the queue empty. It keeps append from starting a
  // second write beside the one in flight.
  bool running = false;

  void append(std::string value) {
    queue.push_back(std::move(value));
    if (!running) next();
  }

  void next() {
    if (queue.empty()) {
      running = false;
      inFlight = {};
      return;
    }
    running = true;
    // The value leaves the queue before it is written, so a failed write is not tried again.
    const std::string value = std::move(queue.front());
    queue.pop_front();
    try {
      inFlight = preferences->setString(std::string(kUiLanguagePreferenceKey), value);
    } catch (...) {
      // A call that throws leaves no future to complete, so the chain has to step on here;
      // otherwise running would stay true and later values would wait for good.
      next();
      return;
    }
    // The callback holds the chain alive until the write ends and does not look at its result.
    inFlight.onComplete([self = shared_from_this()](const kit::Future<void>&) { self->next(); });
  }
};

namespace {

// "choice:pl" or "account:de" as (explicit, code); anything else is none.
std::optional<std::pair<bool, std::string>> parseStoredValue(const std::string& value) {
  const std::size_t colon = value.find(':');
  // Exactly one colon is accepted: "choice:pl" splits into "choice" and "pl", while "choice:pl:x"
  // is none.
  if (colon == std::string::npos || value.find(':', colon + 1) != std::string::npos) return std::nullopt;
  const std::string kind = value.substr(0, colon);
  if (kind != "choice" && kind != "account") return std::nullopt;
  auto code = normalizeUiLanguage(std::string_view(value).substr(colon + 1));
  if (!code) return std::nullopt;
  return std::make_pair(kind == "choice", *code);
}

}  // namespace

PersistentUiLanguageStore::PersistentUiLanguageStore(std::shared_ptr<kit::Preferences> preferences,
                                                     std::string systemLanguage)
    : preferences_(std::move(preferences)),
      systemLanguage_(std::move(systemLanguage)),
      writes_(std::make_shared<WriteChain>()) {
  writes_->preferences = preferences_;
}

void PersistentUiLanguageStore::startHydration() {
  // The ticket is taken before the read starts, so a save made at any point after this makes it
  // stale.
  const kit::RequestClock<>::Ticket hydration = hydrationClock_.begin();
  kit::Future<std::optional<std::string>> read;
  try {
    read = preferences_->getString(std::string(kUiLanguagePreferenceKey));
  } catch (...) {
    finishHydration(hydration, std::nullopt);
    return;
  }
  // A weak reference keeps a slow read from holding the store alive; if the store is gone, the
  // result is dropped.
  std::weak_ptr<PersistentUiLanguageStore> weak = weak_from_this();
  read.onComplete([weak, hydration](const kit::Future<std::optional<std::string>>& done) {
    auto self = weak.lock();
    if (!self) return;
    // A failed read counts as no value.
    self->finishHydration(hydration, done.hasValue() ? done.value() : std::nullopt);
  });
}

void PersistentUiLanguageStore::finishHydration(const kit::RequestClock<>::Ticket& hydration,
                                                std::optional<std::string> value) {
  // A write made while the read ran is newer than what the read found.
  if (!disposed_ && hydrationClock_.isLatest(hydration) && value) {
    if (auto parsed = parseStoredValue(*value)) {
      // A stored account value does not displace an account language adopted meanwhile.
      if (parsed->first || !pendingAccountLanguage_) {
        storedLanguage_ = parsed->second;
        explicit_ = parsed->first;
      }
    }
  }
  // Set whatever the read gave, since cacheAccountLanguage goes on parking its value until this is
  // true.
  hydrated_ = true;
  const std::optional<std::string> pending = std::exchange(pendingAccountLanguage_, std::nullopt);
  // With "choice:pl" stored and "de" parked, pl stays and de is dropped. With "account:pl" stored,
  // de is saved as "account:de".
  if (!disposed_ && !explicit_ && pending) save(*pending, false);
  if (!disposed_) notifyListeners();
}

UiLanguageStorageSnapshot PersistentUiLanguageStore::read() const {
  return UiLanguageStorageSnapshot{storedLanguage_, explicit_, systemLanguage_};
}

std::function<void()> PersistentUiLanguageStore::listen(std::function<void()> listener) {
  if (disposed_) return [] {};
  // Ids are not reused, so a remover called twice cannot take out a later listener.
  const int id = nextListenerId_++;
  listeners_.emplace(id, std::move(listener));
  std::weak_ptr<PersistentUiLanguageStore> weak = weak_from_this();
  return [weak, id] {
    if (auto self = weak.lock()) self->listeners_.erase(id);
  };
}

void PersistentUiLanguageStore::notifyListeners() {
  // Listeners run from a copy because one may add or remove listeners while it runs, which could
  // invalidate an iterator into the map.
  std::vector<std::function<void()>> copy;
  for (const auto& entry : listeners_) copy.push_back(entry.second);
  for (const auto& listener : copy) listener();
}

void PersistentUiLanguageStore::save(std::string_view code, bool explicitChoice) {
  auto normalized = normalizeUiLanguage(code);
  if (disposed_ || !normalized) return;
  // A code that does not normalise has returned by now and leaves the hydration's ticket valid.
  // From here the stored value can no longer replace this one, and read() shows it before the
  // write has finished.
  hydrationClock_.invalidate();
  storedLanguage_ = *normalized;
  explicit_ = explicitChoice;
  writes_->append(std::string(explicitChoice ? "choice:" : "account:") + *normalized);
}

void PersistentUiLanguageStore::writeChoice(std::string_view code) {
  save(code, true);
}

void PersistentUiLanguageStore::cacheAccountLanguage(std::string_view code) {
  auto normalized = normalizeUiLanguage(code);
  if (disposed_ || !normalized) return;
  if (hydrated_) {
    save(*normalized, false);
  } else {
    // Parked and shown at once, but neither written nor allowed to make the ticket stale, so an
    // explicit choice found in storage can still win.
    pendingAccountLanguage_ = *normalized;
    storedLanguage_ = *normalized;
  }
}

void PersistentUiLanguageStore::dispose() {
  // The write chain is left alone: values already queued are still written.
  disposed_ = true;
  hydrationClock_.invalidate();
  listeners_.clear();
}

std::shared_ptr<PersistentUiLanguageStore> createUiLanguageStore(
    std::shared_ptr<kit::Preferences> preferences, std::string systemLanguage) {
  // The store must be owned by a shared_ptr before hydration starts, because startHydration calls
  // weak_from_this.
  auto store = std::make_shared<PersistentUiLanguageStore>(std::move(preferences), std::move(systemLanguage));
  store->startHydration();
  return store;
}

}  // namespace talvaris
