// The panel of a tool's saved projects in its engine ("listDrafts", at most 100 summaries) that opens one
// ("loadDraft") after its hash and reference checks and hands it to the scene. Every answer counts only
// while its generation and the session are current; an edit, an opened project, a new session or a run
// start empties the panel.
//
//   make<ContractDraftPicker>(ContractDraftPicker::Config{.binding = binding, .editCount = edits, ...});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris {
class ToolCancellationToken;
}

namespace talvaris::contracts_b2b {

// The summaries of a "listDrafts" answer of the tool `toolKey`: "apiVersion" 1, at most 100 entries, each
// with that "toolKey", a unique versioned-UUID "draftId" (either case), a "revision" of 0 or more and an
// ISO 8601 "updatedAt". One bad entry fails the whole list (kit::FormatError).
std::vector<kit::Json> readDraftSummaries(const kit::Json& answer, std::string_view toolKey);

// The project body of a "loadDraft" answer for `summary`: "apiVersion" 1, the body hashing to "draftHash"
// and its "draftRef" naming the summary's id and revision; {body, reference}. kit::FormatError otherwise.
std::pair<kit::Json, kit::Json> readLoadedDraft(const kit::Json& answer, const kit::Json& summary);

// The picker's engine request: {"apiVersion": 1, "operation", "payload", "requestId" (new), "inputHash" of
// the payload, "expectedRevision"}.
kit::Json draftPickerRequest(std::string operation, kit::Json payload, std::int64_t expectedRevision);

inline constexpr std::size_t kDraftListLimit = 100;

class ContractDraftPicker final : public kit::ui::StatefulWidget {
 public:
  struct Config {
    ToolInputBinding binding;
    std::int64_t editCount = 0;
    bool hasUnsavedChanges = false;
    std::function<std::string(std::string_view)> text;
    // The scene's check of a loaded body: its canonical form, or a throw.
    std::function<kit::Json(const kit::Json&)> normalize;
    std::function<void(const kit::Json& body, const kit::Json& reference)> onOpen;
    std::string toolKey = "contracts_b2b";
    std::string serviceKey = "contract_engine";
    std::string locale = "pl";
  };
  explicit ContractDraftPicker(Config config) : config(std::move(config)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Config config;
};

class ContractDraftPickerState final : public kit::ui::State<ContractDraftPicker> {
 public:
  kit::Future<void> list();
  kit::Future<void> load(kit::Json summary);
  bool loading() const { return loading_; }
  bool listed() const { return listed_; }
  const std::optional<std::string>& failureText() const { return failureText_; }
  const std::vector<kit::Json>& drafts() const { return drafts_; }

 protected:
  void didUpdateWidget(const ContractDraftPicker& oldWidget) override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  struct Stamp {
    std::int64_t generation = 0;
    std::optional<std::string> fingerprint;
    std::shared_ptr<ToolCancellationToken> token;
  };
  std::optional<Stamp> begin();
  bool current(const Stamp& stamp) const;
  void invalidate();
  void failed(const Stamp& stamp);
  void finished(const Stamp& stamp);
  kit::Future<kit::Json> read(std::string operation, kit::Json payload,
                              std::shared_ptr<ToolCancellationToken> token, std::int64_t expectedRevision);
  kit::Future<bool> askDiscard();

  std::int64_t generation_ = 0;
  bool loading_ = false;
  bool listed_ = false;
  std::optional<std::string> failureText_;
  std::vector<kit::Json> drafts_;
  std::shared_ptr<ToolCancellationToken> cancellation_;
};

}  // namespace talvaris::contracts_b2b
