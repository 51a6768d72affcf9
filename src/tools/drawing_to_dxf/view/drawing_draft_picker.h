// Reopening a saved reconstruction project: `DrawingDraftList` lists the signed-in user's drafts and opens
// one through the engine ("drawing_engine": listDrafts, loadDraft; each request ends after 45 s), reading
// each reply strictly; `DrawingDraftPicker` is its element (the "Saved projects" button, the list, the
// confirmation before work is replaced). `DrawingImportDraft` holds a drawing file being imported; this
// platform's importer cannot choose or decode files and fails with "browser".
//
//   make<DrawingDraftPicker>(DrawingDraftPicker::Inputs{.settings = {.enabled = binding.enabled, ...}});
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris::drawing_to_dxf {

inline constexpr std::size_t kDraftListLimit = 100;
inline constexpr std::chrono::seconds kDraftRequestLimit{45};

// The draft entries of a listDrafts reply, deep-frozen; kit::FormatError for any fault (apiVersion, more
// than 100, an entry that is not a map, another tool, a bad or repeated id, a bad revision or date).
std::vector<kit::Json> readDraftList(const kit::Json& reply);
// The {document, draftRef} of a loadDraft reply for `entry`; kit::FormatError unless the hash and the
// reference match the entry.
std::pair<kit::Json, kit::Json> readLoadedDraft(const kit::Json& reply, const kit::Json& entry);

class DrawingDraftList : public std::enable_shared_from_this<DrawingDraftList> {
 public:
  struct Settings {
    bool enabled = true;
    std::function<void()> invalidateInput;
    std::optional<std::string> sessionFingerprint;
    std::shared_ptr<ToolExternalServicePort> engine;
    std::int64_t documentEpoch = 0;
    bool confirmReplace = false;
    // Turns a loaded document into the one the review uses; throws for an invalid one.
    std::function<kit::Json(const kit::Json&)> prepareDocument;
    std::function<void(const kit::Json& document, const kit::Json& draftRef)> onLoaded;
  };
  DrawingDraftList(Settings settings, std::function<void()> changed);

  // New inputs: a changed session, document epoch or engine, or a run starting, resets the list.
  void reconfigure(Settings settings);
  void reset();
  // No more change reports (the element went away).
  void detach() { changed_ = nullptr; }
  kit::Future<void> list();
  // `confirm` asks before work is replaced (called only when confirmReplace holds).
  kit::Future<void> open(const kit::Json& entry, std::function<kit::Future<bool>()> confirm);

  bool canList() const { return settings_.enabled && !busy_ && settings_.engine != nullptr; }
  bool rowsEnabled() const { return settings_.enabled && !busy_; }
  bool busy() const { return busy_; }
  bool loaded() const { return loaded_; }
  const std::optional<std::string>& errorKey() const { return errorKey_; }
  const std::vector<kit::Json>& drafts() const { return drafts_; }
  const Settings& settings() const { return settings_; }

 private:
  struct Ticket {
    std::int64_t generation;
    std::optional<std::string> fingerprint;
  };
  Ticket begin();
  bool current(const Ticket& ticket) const;
  void finish(const Ticket& ticket, bool failed);
  kit::Future<kit::Json> read(std::string_view operation, kit::Json payload, std::int64_t revision);
  void notify() const;

  Settings settings_;
  std::function<void()> changed_;
  std::int64_t generation_ = 0;
  bool busy_ = false;
  bool loaded_ = false;
  std::optional<std::string> errorKey_;
  std::vector<kit::Json> drafts_;
  std::shared_ptr<ToolCancellationToken> token_;
};

class DrawingDraftPicker final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    DrawingDraftList::Settings settings;
    std::string locale;
  };
  explicit DrawingDraftPicker(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

// The importer of a platform: the bytes of a chosen file (none when cancelled) and their decoding.
class DrawingImporter {
 public:
  virtual ~DrawingImporter() = default;
  virtual kit::Future<std::optional<std::string>> pick() = 0;
  virtual kit::Future<kit::Json> decode(std::string bytes) = 0;
};
// This platform's: both fail with DrawingException "browser".
std::shared_ptr<DrawingImporter> createDrawingImporter();

class DrawingImportDraft : public std::enable_shared_from_this<DrawingImportDraft> {
 public:
  explicit DrawingImportDraft(std::shared_ptr<DrawingImporter> importer = createDrawingImporter())
      : importer_(std::move(importer)) {}
  // True when its outcome (the drawing or the failure's code) is stored; false once cleared, disposed or
  // superseded meanwhile. Never fails.
  kit::Future<bool> load(std::string bytes);
  void clear();
  void dispose();
  const std::optional<kit::Json>& imported() const { return imported_; }
  const std::optional<std::string>& error() const { return error_; }

 private:
  std::shared_ptr<DrawingImporter> importer_;
  std::int64_t generation_ = 0;
  bool disposed_ = false;
  std::optional<kit::Json> imported_;
  std::optional<std::string> error_;
};

}  // namespace talvaris::drawing_to_dxf
