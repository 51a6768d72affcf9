// The guided creator's state and conversation with the contract engine, apart from its screen: start-up
// from the template assets and the owner scopes, the launch intent, one engine call (`call`: staleness
// guard, request ids kept per input for the operations that change stored data, cancellation), the change
// step with its preview (500 ms) and autosave (900 ms) timers, the save with its kept request and re-save
// (500 ms), preview, history with copy and restore, opening documents, export preparation and delivery
// through the host's run (its request id kept per prepared input while the run's outcome is unconfirmed, so
// a retry resumes the same delivery), interpretation and type suggestion, and the failure step. Every result
// applies only while its operation stamp is current (generation, session fingerprint, host context, lane).
//
//   auto flow = ContractCreatorFlow::create(binding, "pl", [&] { rebuild(); }, {.askLeave = ask});
//   kit::spawn(flow->initialise());
//   flow->setAnswer("/remuneration/amount", "decimal_string", "12,5");   // preview in 500 ms, save in 900 ms
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/timer.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris {
class ToolCancellationToken;
}

namespace talvaris::contracts_b2b {

// Thrown for a result that arrived after its operation went stale; never shown.
class StaleCreatorOperation : public std::exception {
 public:
  const char* what() const noexcept override { return "stale creator operation"; }
};

class ContractCreatorFlow : public std::enable_shared_from_this<ContractCreatorFlow> {
 public:
  struct Hooks {
    // Asks whether unsaved changes may be dropped ("leave"): true leaves. None: keep.
    std::function<kit::Future<bool>()> askLeave{};
    // The asset texts by name (creatorAssetText unless a test gives its own).
    std::function<std::string(std::string_view)> assetText{};
    // The delivery's request ids per prepared input (kept while an outcome is unconfirmed).
    std::shared_ptr<ToolRequestIds> exportIds{};
  };

  // An operation's stamp: the generation, session fingerprint and host context it started under, its lane
  // (the newest of a lane wins) and its own identity.
  struct Operation {
    std::int64_t generation = 0;
    std::optional<std::string> fingerprint;
    std::optional<std::string> hostContext;
    std::optional<std::string> lane;
    std::shared_ptr<int> identity;
  };

  static std::shared_ptr<ContractCreatorFlow> create(ToolInputBinding binding, std::string locale,
                                                     std::function<void()> changed, Hooks hooks);
  ContractCreatorFlow(ToolInputBinding binding, std::string locale, std::function<void()> changed,
                      Hooks hooks);

  // Lifecycle: start-up, a new binding from the host, the end of the screen.
  kit::Future<void> initialise();
  kit::Future<void> readLaunch();
  void reconfigure(ToolInputBinding binding);
  void dispose();

  // The engine call of an operation: the reply's "data". Throws StaleCreatorOperation, kit::FormatError
  // "contracts.service_unavailable" or "contracts.invalid_output", or the service's failure.
  kit::Future<kit::Json> call(Operation operation, std::string name, kit::Json payload,
                              std::optional<std::string> requestId, std::optional<std::int64_t> revision);
  Operation snapshot(std::optional<std::string> lane = std::nullopt);
  bool current(const Operation& operation) const;

  // Foreground actions run one at a time under the busy flag; a failure goes to the failure step.
  kit::Future<void> run(std::function<kit::Future<void>()> action);
  kit::Future<void> start();
  kit::Future<void> interpret();
  kit::Future<void> suggestType();
  kit::Future<void> save();
  kit::Future<void> preview();
  kit::Future<void> history();
  kit::Future<void> copyRestore(bool copy, std::int64_t revision);
  kit::Future<void> list();
  kit::Future<void> load(kit::Json listed);
  kit::Future<void> prepare();
  kit::Future<void> deliver();
  kit::Future<bool> leaveDraft();
  kit::Future<void> newDocument();
  kit::Future<void> applyLaunch();
  // Retry of the error line: start-up without a document, else the save.
  kit::Future<void> retry();
  // Adding an attachment (or a new version of one): the pending edits saved first; then, with the draft
  // stored and clean, editing allowed and the consent given, the file chooser, which offers no file here.
  kit::Future<void> attachment();
  // The entity links: a search of parties or devices (by the source kind) for the stored draft, linking a
  // hit to the chosen contract party (pending edits saved first; nothing sent while unsaved changes remain)
  // and removing a link by its capture basis. The engine's new revision becomes the draft.
  kit::Future<void> findEntities(std::string query);
  kit::Future<void> linkEntity(kit::Json hit);
  kit::Future<void> unlinkEntity(std::string captureBasis);
  // The draft's uploads that are not clean, and removing one ("purged" or kept as history drops it from the
  // list; otherwise the notice "cleanupPending").
  kit::Future<void> pendingAttachments();
  kit::Future<void> removePending(kit::Json upload);

  // Edits. Each runs the change step (on the start screen the description only marks it unsaved).
  void setDescription(const std::string& text);
  void setField(const std::string& path, const kit::Json& value, const kit::Json& provenance = kit::Json(),
                const kit::Json& unit = kit::Json());
  // A typed answer read by its value type; an unreadable one is flagged and keeps the last good value.
  void setAnswer(const std::string& path, const std::string& valueType, const std::string& text);
  void setMode(const std::string& mode);
  void setClause(const kit::Json& clause, bool selected);
  void acceptProposal(const std::string& path);
  // The annexes in that order (each "order" its index) and the custom provisions (at most 100; an added
  // one is {"id": a new request id, "text": ""}).
  void setAttachmentRefs(const std::vector<kit::Json>& refs);
  void setProvisions(const std::vector<kit::Json>& rows);
  void addProvision();
  // The consent to upload files for scanning, needed before a file is added.
  void setUploadConsent(bool given);
  // The kind of record searched ("party" or "device"; the hits emptied) and the party a link fills.
  void setSourceKind(const std::string& kind);
  void setFieldPrefix(const std::string& prefix);
  void selectType(const std::string& typeId);
  void acceptTypeProposal(const std::string& typeId);
  void selectScope(const std::string& key);
  void setAdvanced(bool on);
  void setPane(int pane);
  // The jump to a missing field: the advanced form, on the form pane.
  void showField();
  // The export terms accepted (or not) for the prepared export; delivery needs them.
  void confirmExport(bool accepted);
  // The pop guard's "leave": unsaved cleared.
  void discardUnsaved();

  // What the screen shows.
  bool mounted() const { return mounted_; }
  const ToolInputBinding& binding() const { return binding_; }
  const std::string& locale() const { return locale_; }
  std::string t(std::string_view key) const;
  std::string label(std::string_view group, std::string_view id) const;
  std::string typeName(const std::string& typeId) const;
  const kit::Json* registryType(const std::string& typeId) const;
  bool canEdit() const;
  bool legalBlocked() const;
  bool startable() const;
  std::vector<kit::Json> matchingTypes() const;
  std::vector<kit::Json> availableTypes() const;
  std::string scopeKey(const kit::Json& scope) const;
  std::vector<kit::Json> enabledScopes() const;

  const std::optional<kit::Json>& document() const { return document_; }
  const std::optional<kit::Json>& saved() const { return saved_; }
  const std::optional<kit::Json>& schema() const { return schema_; }
  const std::optional<kit::Json>& previewIr() const { return preview_; }
  const std::optional<kit::Json>& prepared() const { return prepared_; }
  bool exportConfirmed() const { return exportConfirmed_; }
  bool uploadConsent() const { return uploadConsent_; }
  const std::optional<kit::Json>& scope() const { return scope_; }
  const std::optional<kit::Json>& pendingLaunch() const { return pendingLaunch_; }
  const std::optional<kit::Json>& pendingSave() const { return pendingSave_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& saveStatus() const { return saveStatus_; }
  const std::optional<std::string>& schemaError() const { return schemaError_; }
  const std::vector<kit::Json>& scopes() const { return scopes_; }
  const std::vector<kit::Json>& issues() const { return issues_; }
  const std::vector<kit::Json>& intentIssues() const { return intentIssues_; }
  const std::vector<kit::Json>& typeProposals() const { return typeProposals_; }
  const std::vector<kit::Json>& documents() const { return documents_; }
  const std::vector<kit::Json>& revisions() const { return revisions_; }
  const std::vector<kit::Json>& types() const { return types_; }
  const std::vector<kit::Json>& candidates() const { return candidates_; }
  const std::vector<kit::Json>& pendingUploads() const { return pendingUploads_; }
  const std::string& sourceKind() const { return sourceKind_; }
  const std::string& fieldPrefix() const { return fieldPrefix_; }
  const std::optional<std::string>& attachmentNotice() const { return attachmentNotice_; }
  const std::vector<kit::Json>& categories() const { return categories_; }
  const std::vector<kit::Json>& subcategories() const { return subcategories_; }
  const std::set<std::string>& invalidPaths() const { return invalidPaths_; }
  // The creator text of why the path's answer is refused ("invalidDate", "endBeforeStart", "error").
  std::string invalidText(const std::string& path) const;
  const std::string& description() const { return description_; }
  const std::string& contractTypeId() const { return contractTypeId_; }
  const std::string& mode() const { return mode_; }
  bool testFixtures() const { return testFixtures_; }
  bool busy() const { return busy_; }
  bool saving() const { return saving_; }
  bool unsaved() const { return dirty_; }
  bool previewFresh() const { return previewFresh_; }
  bool advanced() const { return advanced_; }
  int pane() const { return pane_; }
  std::int64_t generation() const { return generation_; }
  std::int64_t edits() const { return edits_; }
  bool loaded() const { return !types_.empty(); }
  // Raised whenever the document's values come from the engine (adopted, interpreted) or are dropped: the
  // screen's question texts follow them then, and never while the user types.
  std::int64_t syncs() const { return syncs_; }

 private:
  std::optional<std::string> hostContext() const;
  void check(const Operation& operation) const;
  void invalidate();
  void failed(std::exception_ptr error, const Operation& operation, bool saving = false);
  void changedStep();
  void adopt(const kit::Json& document, bool saved, std::optional<kit::Json> schema = std::nullopt);
  void adoptSchema(const kit::Json& schema);
  void forgetDocument();
  // The prepared export and the acceptance of its terms dropped.
  void forgetExport();
  // Asks to leave; when left (and mounted): the reset and no document, nothing unsaved.
  kit::Future<bool> leaveAndForget();
  void notify();
  std::int64_t savedRevision() const;
  kit::Future<kit::Json> fetchSchema(Operation operation, const kit::Json& document);
  // A link change against the stored draft (its payload after "document"), adopted with its preview.
  kit::Future<void> changeLinks(std::string name, kit::Json payload);

  ToolInputBinding binding_;
  std::string locale_;
  std::function<void()> changed_;
  Hooks hooks_;
  bool mounted_ = true;
  std::optional<std::string> contextStamp_;

  std::map<std::string, Operation> lanes_;
  std::map<std::string, std::string> requestIds_;
  std::vector<std::shared_ptr<ToolCancellationToken>> tokens_;
  std::int64_t generation_ = 0;
  std::int64_t edits_ = 0;
  std::int64_t previewSerial_ = 0;
  std::int64_t syncs_ = 0;

  kit::Json labels_;
  std::vector<kit::Json> types_, categories_, subcategories_;
  std::vector<kit::Json> scopes_, documents_, revisions_, issues_, intentIssues_, typeProposals_, candidates_,
      pendingUploads_;
  std::string sourceKind_ = "party";
  std::string fieldPrefix_ = "/parties/first";
  std::optional<std::string> attachmentNotice_;
  std::optional<kit::Json> scope_, document_, saved_, schema_, preview_, prepared_, pendingLaunch_,
      pendingSave_;
  std::optional<std::string> error_, saveStatus_, launchHash_, category_, subcategory_, schemaError_;
  std::set<std::string> invalidPaths_;
  std::map<std::string, std::string> invalidKeys_;
  std::string description_;
  std::string contractTypeId_;
  std::string mode_ = "draft";
  bool testFixtures_ = false, busy_ = false, saving_ = false, dirty_ = false, previewFresh_ = false,
       advanced_ = false, exportConfirmed_ = false, uploadConsent_ = false;
  int pane_ = 0;
  kit::Timer saveTimer_, previewTimer_;
  std::shared_ptr<ToolRequestIds> exportIds_;
  std::optional<std::string> exportHash_;
};

}  // namespace talvaris::contracts_b2b
