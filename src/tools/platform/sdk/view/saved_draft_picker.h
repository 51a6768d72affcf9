// The saved-project panel of a tool: it lists the user's projects in the tool's engine ("listDrafts", at
// most 100 summaries) and opens one ("loadDraft") after its hash and reference checks. What differs between
// tools (their key, the engine's service key, the key of the body in a load answer, a time limit per
// request) is a `SavedDraftKind`. Every answer counts only while its generation and the session are
// current; an edit, an opened project, a new session, another engine or a run start empties the panel.
//
//   make<SavedDraftPicker>(SavedDraftPicker::Config{.binding = binding, .kind = kind, .editCount = edits,
//   ...});
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris {

class ToolCancellationToken;
class ToolExternalServicePort;

inline constexpr std::size_t kDraftListLimit = 100;

// The points in which one tool's saved projects differ from another's.
struct SavedDraftKind {
  std::string toolKey;
  std::string serviceKey;
  // The key of the project body in a "loadDraft" answer.
  std::string bodyKey = "draft";
  // A request still out after this long fails (and is cancelled).
  std::optional<std::chrono::milliseconds> requestLimit;
};

// The summaries of a "listDrafts" answer of the tool `toolKey`, deep-frozen: "apiVersion" 1, at most 100
// entries, each with that "toolKey", a versioned-UUID "draftId" (either case, unique regardless of case), a
// "revision" of 0 or more and an ISO 8601 "updatedAt". One bad entry fails the whole list
// (kit::FormatError).
std::vector<kit::Json> readDraftSummaries(const kit::Json& answer, std::string_view toolKey);

// The project body (under `bodyKey`) of a "loadDraft" answer for `summary`: "apiVersion" 1, the body
// hashing to "draftHash" and its "draftRef" naming the summary's id and revision; {body, reference}.
// kit::FormatError otherwise.
std::pair<kit::Json, kit::Json> readLoadedDraft(const kit::Json& answer, const kit::Json& summary,
                                                std::string_view bodyKey = "draft");

// A picker's engine request: {"apiVersion": 1, "operation", "payload", "requestId" (new), "inputHash" of the
// payload, "expectedRevision"}.
kit::Json draftPickerRequest(std::string operation, kit::Json payload, std::int64_t expectedRevision);

// The panel's state without its screen: one request at a time, answers taken only while current.
class SavedDraftList : public std::enable_shared_from_this<SavedDraftList> {
 public:
  struct Settings {
    SavedDraftKind kind;
    bool enabled = true;
    std::function<void()> invalidateInput;
    std::optional<std::string> sessionFingerprint;
    std::shared_ptr<ToolExternalServicePort> engine;
    std::int64_t editCount = 0;
    // Opening a project asks first (the scene holds unsaved changes).
    bool confirmReplace = false;
    // The scene's check of a loaded body: its canonical form, or a throw.
    std::function<kit::Json(const kit::Json&)> normalize;
    std::function<void(const kit::Json& body, const kit::Json& reference)> onOpen;
  };
  SavedDraftList(Settings settings, std::function<void()> changed);

  // New settings: a changed session, edit count or engine, or a run starting, empties the list.
  void reconfigure(Settings settings);
  void reset();
  // No more change reports (the panel went away).
  void detach() { changed_ = nullptr; }
  kit::Future<void> list();
  // `confirm` asks before unsaved work is replaced (called only when confirmReplace holds).
  kit::Future<void> open(const kit::Json& summary, std::function<kit::Future<bool>()> confirm);

  bool canList() const { return settings_.enabled && !busy_ && settings_.engine != nullptr; }
  bool rowsEnabled() const { return settings_.enabled && !busy_; }
  bool busy() const { return busy_; }
  // A list came back (and nothing emptied the panel since).
  bool listed() const { return listed_; }
  // The text key of the failure shown ("draftLoadFailed").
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
  kit::Future<kit::Json> read(std::string operation, kit::Json payload, std::int64_t revision);
  void notify() const;

  Settings settings_;
  std::function<void()> changed_;
  std::int64_t generation_ = 0;
  bool busy_ = false;
  bool listed_ = false;
  std::optional<std::string> errorKey_;
  std::vector<kit::Json> drafts_;
  std::shared_ptr<ToolCancellationToken> token_;
};

// The panel: the "savedDrafts" button, a progress bar while busy, the failure text, "draftsEmpty" for a list
// that came back empty, the rows (local date and revision), and the "draftDiscard" question. Keys:
// "drafts-panel", "drafts-list", "drafts-busy", "drafts-failure", "drafts-empty", "draft:<id>",
// "draft-discard-cancel", "draft-discard-open" (the buttons' semantics identifiers too).
class SavedDraftPicker final : public kit::ui::StatefulWidget {
 public:
  struct Config {
    ToolInputBinding binding;
    SavedDraftKind kind;
    std::int64_t editCount = 0;
    bool hasUnsavedChanges = false;
    // The tool's texts: "savedDrafts", "draftsEmpty", "draftRevision", "draftLoadFailed", "draftDiscard",
    // "draftCancel", "draftOpen".
    std::function<std::string(std::string_view)> text;
    std::function<kit::Json(const kit::Json&)> normalize;
    std::function<void(const kit::Json& body, const kit::Json& reference)> onOpen;
    std::string locale = "pl";
  };
  explicit SavedDraftPicker(Config config) : config(std::move(config)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Config config;
};

class SavedDraftPickerState final : public kit::ui::State<SavedDraftPicker> {
 public:
  kit::Future<void> list();
  kit::Future<void> load(kit::Json summary);
  bool loading() const { return list_->busy(); }
  bool listed() const { return list_->listed(); }
  std::optional<std::string> failureText() const;
  const std::vector<kit::Json>& drafts() const { return list_->drafts(); }

 protected:
  void initState() override;
  void didUpdateWidget(const SavedDraftPicker& oldWidget) override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  SavedDraftList::Settings settings() const;
  kit::Future<bool> askDiscard();

  std::shared_ptr<SavedDraftList> list_;
};

}  // namespace talvaris
