// The local store of the interface language under "talvaris.ui_language": "choice:" or "account:" and the
// code. It hydrates once from local preferences without being awaited; writes are serialised in call order
// and a write made while hydration reads wins over the older stored value.
//
//   auto store = talvaris::createUiLanguageStore(preferences, "pl-PL");
//   store->writeChoice("de");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/request_clock.h"

namespace kit {
class Preferences;
}  // namespace kit

namespace talvaris {

struct UiLanguageStorageSnapshot {
  std::optional<std::string> language;  // normalised
  bool explicitChoice = false;
  std::string systemLanguage;  // the platform locale's tag, such as "pl-PL"

  friend bool operator==(const UiLanguageStorageSnapshot&, const UiLanguageStorageSnapshot&) = default;
};

class UiLanguageStore {
 public:
  virtual ~UiLanguageStore() = default;
  virtual UiLanguageStorageSnapshot read() const = 0;
  // Returns the function that removes the listener.
  virtual std::function<void()> listen(std::function<void()> listener) = 0;
  virtual void writeChoice(std::string_view code) = 0;
  virtual void cacheAccountLanguage(std::string_view code) = 0;
  virtual void dispose() = 0;
};

class PersistentUiLanguageStore final : public UiLanguageStore,
                                        public std::enable_shared_from_this<PersistentUiLanguageStore> {
 public:
  // Use createUiLanguageStore: hydration needs the store to be shared.
  PersistentUiLanguageStore(std::shared_ptr<kit::Preferences> preferences, std::string systemLanguage);

  UiLanguageStorageSnapshot read() const override;
  std::function<void()> listen(std::function<void()> listener) override;
  void writeChoice(std::string_view code) override;
  void cacheAccountLanguage(std::string_view code) override;
  void dispose() override;

  bool hydrated() const { return hydrated_; }
  // Reads the stored value; called once by createUiLanguageStore.
  void startHydration();

 private:
  struct WriteChain;

  void finishHydration(const kit::RequestClock<>::Ticket& hydration, std::optional<std::string> value);
  void save(std::string_view code, bool explicitChoice);
  void notifyListeners();

  std::shared_ptr<kit::Preferences> preferences_;
  std::optional<std::string> storedLanguage_;
  bool explicit_ = false;
  std::string systemLanguage_;
  bool hydrated_ = false;
  bool disposed_ = false;
  std::optional<std::string> pendingAccountLanguage_;
  // The hydration's read takes a ticket; every write and the dispose make it stale.
  kit::RequestClock<> hydrationClock_;
  std::map<int, std::function<void()>> listeners_;
  int nextListenerId_ = 0;
  // Shared with the writes in flight, so that queued writes finish even after the store is gone.
  std::shared_ptr<WriteChain> writes_;
};

// The store over the platform's local preferences; hydration starts at once.
std::shared_ptr<PersistentUiLanguageStore> createUiLanguageStore(
    std::shared_ptr<kit::Preferences> preferences, std::string systemLanguage);

}  // namespace talvaris
