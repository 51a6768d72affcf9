// The guided creator's state and engine conversation.
#include "src/tools/contracts_b2b/creator_flow.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "src/core/request_ids.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

// Both delays restart with each edit, and the preview comes first. Edits at 0 ms and 400 ms give
// one preview at 900 ms and one save at 1300 ms.
constexpr auto kPreviewDelay = std::chrono::milliseconds(500);
constexpr auto kSaveDelay = std::chrono::milliseconds(900);
// The wait before saving again when the draft was edited while a save was running.
constexpr auto kResaveDelay = std::chrono::milliseconds(500);

// Save refusals that reject the content itself: the next save is a new request.
constexpr std::string_view kDefiniteSaveCodes[] = {"contracts.invalid_field", "contracts.invalid_document",
                                                   "contracts.invalid_change", "contracts.revision_conflict"};
// Failures after which the flow may no longer show what it holds: failed() drops the document, the
// lists and the scope on these codes.
constexpr std::string_view kResetCodes[] = {"tool.unavailable.session", "tool.unavailable.session_changed",
                                            "contracts.access_denied"};

// A missing or non-string value reads as an empty string, so callers need no separate check for
// absence.
std::string textOf(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

// A copy of an object value; anything else is a type failure.
Json object(const Json& value) {
  if (!value.isObject()) throw kit::FormatError("contract creator: expected an object");
  return value;
}

// The entries are copied, so the list does not depend on the reply it came from.
std::vector<Json> listOf(const Json& value) {
  std::vector<Json> out;
  for (const Json& entry : value.elements()) out.push_back(entry);
  return out;
}

// The failure code of an error: a tool failure's first issue, a format error's message, else empty.
std::string failureCode(std::exception_ptr error) {
  try {
    // Rethrowing is the way to get at the type of a stored exception; each helper here does so and
    // catches what it knows.
    std::rethrow_exception(error);
  } catch (const ToolExecutionFailure& failure) {
    // Looks at the first issue alone, while hasCode() searches all of them.
    return failure.issues().empty() ? std::string() : failure.issues().front().failureCode;
  } catch (const kit::FormatError& failure) {
    // This flow throws format errors whose message is itself a code, such as
    // "contracts.invalid_output", so the message can be translated like a tool failure.
    return failure.what();
  } catch (...) {
    return {};
  }
}

// Tells an operation that was overtaken from one that failed, so that failed() shows nothing for
// the former.
bool isStale(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const StaleCreatorOperation&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Matches tool failures alone. A format error gives false even if its text equals a code, so a
// save with an unreadable reply keeps its pending request.
bool hasCode(std::exception_ptr error, std::span<const std::string_view> codes) {
  try {
    std::rethrow_exception(error);
  } catch (const ToolExecutionFailure& failure) {
    for (const ToolValidationIssue& issue : failure.issues()) {
      if (std::find(codes.begin(), codes.end(), issue.failureCode) != codes.end()) return true;
    }
  } catch (...) {
  }
  return false;
}

}  // namespace

std::shared_ptr<ContractCreatorFlow> ContractCreatorFlow::create(ToolInputBinding binding, std::string locale,
                                                                 std::function<void()> changed, Hooks hooks) {
  auto flow = std::make_shared<ContractCreatorFlow>(std::move(binding), std::move(locale), std::move(changed),
                                                    std::move(hooks));
  // The stamp the flow starts with; reconfigure() compares against it to decide whether the host
  // context has changed.
  flow->contextStamp_ = flow->hostContext();
  return flow;
}

// The export ids are read from the member hooks_, as the parameter has been moved from by then. An
// id store given in the hooks is shared with its owner, so its ids can outlast this flow.
ContractCreatorFlow::ContractCreatorFlow(ToolInputBinding binding, std::string locale,
                                         std::function<void()> changed, Hooks hooks)
    : binding_(std::move(binding)),
      locale_(std::move(locale)),
      changed_(std::move(changed)),
      hooks_(std::move(hooks)),
      contractTypeId_(kCreatorNoType),
      exportIds_(hooks_.exportIds ? hooks_.exportIds : std::make_shared<ToolRequestIds>()) {}

// Silent after dispose(), so an operation that ends late cannot call into an owner that has gone.
void ContractCreatorFlow::notify() {
  if (changed_ && mounted_) changed_();
}

// Gives no value when there are no services, no launch service, or one of another type. Two such
// absences compare as equal, so a missing launch service does not make operations stale.
std::optional<std::string> ContractCreatorFlow::hostContext() const {
  if (binding_.externalServices == nullptr) return std::nullopt;
  const auto launch =
      std::dynamic_pointer_cast<ContractLaunchService>(binding_.externalServices->find("contract_launch"));
  return launch == nullptr ? std::nullopt : launch->contextStamp();
}

// Records the conditions under which an operation starts. Within a named lane the newest operation
// replaces the earlier one; without a lane, operations do not displace each other.
ContractCreatorFlow::Operation ContractCreatorFlow::snapshot(std::optional<std::string> lane) {
  Operation operation{.generation = generation_,
                      .fingerprint = binding_.sessionFingerprint,
                      .hostContext = hostContext(),
                      .lane = std::move(lane),
                      .identity = std::make_shared<int>(0)};
  // The stored copy shares the identity pointer with the returned one, and current() compares that
  // pointer. Two previews started under equal conditions thus still differ.
  if (operation.lane) lanes_[*operation.lane] = operation;
  return operation;
}

// True while the flow is mounted and the generation, session and host context are those of the
// start. The host context is read anew each time, so a change counts even before reconfigure()
// runs.
bool ContractCreatorFlow::current(const Operation& operation) const {
  if (!mounted_ || operation.generation != generation_ ||
      operation.fingerprint != binding_.sessionFingerprint || operation.hostContext != hostContext()) {
    return false;
  }
  if (!operation.lane) return true;
  const auto latest = lanes_.find(*operation.lane);
  // A lane missing from the map also means stale, because invalidate() empties it.
  return latest != lanes_.end() && latest->second.identity == operation.identity;
}

// Used after a wait and before state is changed; the exception ends the operation and is swallowed
// by failed().
void ContractCreatorFlow::check(const Operation& operation) const {
  if (!current(operation)) throw StaleCreatorOperation();
}

// Zero stands for a document that was never saved, and also for a revision that cannot be read as
// an integer.
std::int64_t ContractCreatorFlow::savedRevision() const {
  if (!saved_) return 0;
  return kit::json::intIfWithin((*saved_)["revision"]).value_or(0);
}

// The path for each engine operation the flow awaits: it checks that the caller is current, builds
// the envelope, sends it, and returns the reply's data after checking it. Parameters are taken by
// value because the coroutine uses them after it suspends.
kit::Future<Json> ContractCreatorFlow::call(Operation operation, std::string name, Json payload,
                                            std::optional<std::string> requestId,
                                            std::optional<std::int64_t> revision) {
  // Keeps the flow alive until the reply has been handled, even if its owner lets go meanwhile.
  auto self = shared_from_this();
  // A caller already overtaken sends nothing.
  check(operation);
  const std::shared_ptr<ToolExternalServicePort> engine =
      binding_.externalServices ? binding_.externalServices->find("contract_engine") : nullptr;
  if (engine == nullptr) throw kit::FormatError("contracts.service_unavailable");
  const std::int64_t generation = generation_;
  const std::optional<std::string> fingerprint = binding_.sessionFingerprint;
  auto token = std::make_shared<ToolCancellationToken>();
  // Listed so that invalidate() can cancel the running request.
  tokens_.push_back(token);
  // Operations that concern no stored document pass 0; without a value the last saved revision is
  // expected.
  const std::int64_t expected = revision ? *revision : savedRevision();
  const bool keeps = isIdempotentCreatorOperation(name);
  // A given request id is its caller's to keep; only the others are kept here, by retry key.
  std::string retryKey;
  if (keeps && !requestId) {
    // The same operation, payload and expected revision give the same key. A repeat after a
    // failure therefore sends the first attempt's request id, while a changed payload gets a new
    // one.
    retryKey = toolInputHash(Json{{"operation", name}, {"payload", payload}, {"expectedRevision", expected}});
    // The reference into the map is used up before the coroutine first suspends, so a later
    // invalidate() cannot leave it dangling.
    std::string& kept = requestIds_[retryKey];
    if (kept.empty()) kept = newOperationRequestId();
    requestId = kept;
  }
  const Json envelope = creatorRequest(name, payload, expected, requestId);
  ToolRunContext context;
  // The run context and the envelope carry the same id.
  context.requestId = textOf(envelope["requestId"]);
  context.cancellation = token;
  context.reportProgress = [](double) {};
  context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  // Removes the token by pointer. If invalidate() has emptied the list in the meantime, this does
  // nothing.
  const auto release = [this, token] {
    tokens_.erase(std::remove(tokens_.begin(), tokens_.end(), token), tokens_.end());
  };
  Json reply;
  try {
    kit::Future<Json> pending = engine->invoke(envelope, context);
    reply = co_await pending;
  } catch (...) {
    release();
    throw;
  }
  release();
  // Staleness is tested before the reply's form, so a late answer for a former session ends
  // quietly and is not reported as invalid output.
  if (!current(operation) || generation != generation_ || fingerprint != binding_.sessionFingerprint)
    throw StaleCreatorOperation();
  // The reply must have version 1, echo the request id and hold an object as data. The object test
  // comes first, so members are read from an object only.
  if (!reply.isObject() || reply["apiVersion"] != Json(1) || reply["requestId"] != envelope["requestId"] ||
      !reply["data"].isObject()) {
    throw kit::FormatError("contracts.invalid_output");
  }
  // Reached on success alone. After a failure the id stays, ready for the repeat.
  if (!retryKey.empty()) requestIds_.erase(retryKey);
  co_return reply["data"];
}

// Makes every operation started so far stale and stops timers and requests. It keeps the document
// itself, so callers that replace or drop the draft do that as a separate step.
void ContractCreatorFlow::invalidate() {
  // The generation is part of each snapshot, so this one step outdates them all, with or without a
  // lane.
  ++generation_;
  lanes_.clear();
  // Cleared here because run() and save() reset their flags only while their own operation is
  // current, which it no longer is.
  busy_ = false;
  saving_ = false;
  ++previewSerial_;
  // Without the hash, the next readLaunch() applies the launch intent again even if it is the same
  // one.
  launchHash_.reset();
  pendingLaunch_.reset();
  forgetExport();
  saveTimer_.cancel();
  previewTimer_.cancel();
  for (const auto& token : tokens_) token->cancel();
  tokens_.clear();
  // Retry ids and the pending save belong to the former state; kept, they could resend an old
  // request for another document or session.
  requestIds_.clear();
  pendingSave_.reset();
  typeProposals_.clear();
  intentIssues_.clear();
  invalidPaths_.clear();
  invalidKeys_.clear();
  uploadConsent_ = false;
  pendingUploads_.clear();
}

// Drops the document with what was derived from it. The dirty flag and the description are left to
// the caller.
void ContractCreatorFlow::forgetDocument() {
  document_.reset();
  saved_.reset();
  schema_.reset();
  schemaError_.reset();
  preview_.reset();
  previewFresh_ = false;
  forgetExport();
}

// Turns an error into the state shown to the user. It stays silent for an operation that is no
// longer current, so an old failure cannot overwrite newer state.
void ContractCreatorFlow::failed(std::exception_ptr error, const Operation& operation, bool saving) {
  if (!current(operation) || isStale(error)) return;
  const std::string code = failureCode(error);
  if (saving) {
    // A failed save shows one general text, whereas other failures are worded by their code.
    error_ = t("saveFailed");
    saveStatus_ = "saveFailed";
  } else {
    error_ = creatorIssue(code, locale_);
  }
  if (std::find(std::begin(kResetCodes), std::end(kResetCodes), code) != std::end(kResetCodes)) {
    // error_ was set above and is not touched by the clearing that follows, so the message remains
    // visible beside the emptied state.
    invalidate();
    if (binding_.invalidateInput) binding_.invalidateInput();
    scope_.reset();
    scopes_.clear();
    description_.clear();
    forgetDocument();
    documents_.clear();
    revisions_.clear();
    candidates_.clear();
    ++syncs_;
  }
  notify();
}

// Invalidates first and then unmounts. From there current() is false for every operation and
// notify() is silent.
void ContractCreatorFlow::dispose() {
  invalidate();
  mounted_ = false;
}

// Takes a new binding from the host. With an unchanged session and context the draft stays and the
// launch intent is read again; otherwise everything is dropped and loaded anew.
void ContractCreatorFlow::reconfigure(ToolInputBinding binding) {
  // Compared before the old binding is overwritten in the next line.
  const bool same = binding.sessionFingerprint == binding_.sessionFingerprint;
  binding_ = std::move(binding);
  // The outcome of the last delivery: a result or a definite refusal forgets its request id.
  if (exportHash_ && binding_.enabled) {
    if (binding_.result != nullptr) {
      // A null error settles the id as a success. The hash is then dropped, so the same result
      // arriving with the next binding is not settled twice.
      exportIds_->settle(*exportHash_, nullptr);
      exportHash_.reset();
    } else if (!binding_.issues.empty()) {
      exportIds_->settle(*exportHash_, std::make_exception_ptr(ToolExecutionFailure(binding_.issues)));
      exportHash_.reset();
    }
  }
  // Compares with the stored stamp and not with the old binding, since the context can change
  // while the binding's session stays the same.
  if (same && hostContext() == contextStamp_) {
    kit::spawn(readLaunch());
    return;
  }
  invalidate();
  // Without the new stamp, each following call would see a change again and clear the draft.
  contextStamp_ = hostContext();
  forgetDocument();
  documents_.clear();
  revisions_.clear();
  scopes_.clear();
  issues_.clear();
  scope_.reset();
  testFixtures_ = false;
  dirty_ = false;
  candidates_.clear();
  attachmentNotice_.reset();
  saveStatus_.reset();
  error_.reset();
  description_.clear();
  ++syncs_;
  notify();
  // Started after the invalidation, so its snapshot belongs to the new generation.
  kit::spawn(initialise());
}

// Loads labels and registry, then the launch intent, then the scopes. The lane makes a second call
// overtake the first.
kit::Future<void> ContractCreatorFlow::initialise() {
  auto self = shared_from_this();
  const Operation operation = snapshot("initialise");
  try {
    const auto asset = [this](std::string_view name) {
      return hooks_.assetText ? hooks_.assetText(name) : std::string(creatorAssetText(name));
    };
    // Both assets are parsed before a member is assigned, so an unreadable one leaves the former
    // labels and types in place.
    const Json labels = kit::json::parseStrict(asset(kCreatorLabelsAsset), "creator labels");
    const Json registry = kit::json::parseStrict(asset(kCreatorRegistryAsset), "creator registry");
    if (!registry.isObject()) throw kit::FormatError("contract creator: the registry must be an object");
    check(operation);
    labels_ = object(labels);
    types_ = listOf(registry["types"]);
    categories_ = listOf(registry["categories"]);
    subcategories_ = listOf(registry["subcategories"]);
    notify();
    // Needs the types just set, because readLaunch() returns at once while the type list is empty.
    kit::Future<void> launch = readLaunch();
    co_await launch;
    check(operation);
    kit::Future<Json> listing = call(operation, "contract.scope.list", Json::object(), std::nullopt, 0);
    const Json reply = co_await listing;
    check(operation);
    testFixtures_ = reply["testFixturesEnabled"] == Json(true);
    scopes_ = listOf(reply["scopes"]);
    scope_.reset();
    // Preselects the first scope of kind "person". If there is none, no scope is chosen and
    // startable() stays false.
    for (const Json& scope : scopes_) {
      if (scope["kind"] == Json("person")) {
        scope_ = scope;
        break;
      }
    }
    notify();
  } catch (...) {
    failed(std::current_exception(), operation);
  }
}

// Asks the host which contract type and mode it wants opened. Without a document the wish is
// applied at once; with one it waits for applyLaunch().
kit::Future<void> ContractCreatorFlow::readLaunch() {
  auto self = shared_from_this();
  const std::shared_ptr<ToolExternalServicePort> service =
      binding_.externalServices ? binding_.externalServices->find("contract_launch") : nullptr;
  if (types_.empty() || service == nullptr) co_return;
  const Operation operation = snapshot("launch");
  auto token = std::make_shared<ToolCancellationToken>();
  // This request does not pass through call(), so it has to list and release its own token, on
  // success and on failure alike.
  tokens_.push_back(token);
  try {
    ToolRunContext context;
    context.requestId = newOperationRequestId();
    context.cancellation = token;
    context.reportProgress = [](double) {};
    context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
    kit::Future<Json> pending = service->invoke(Json::object(), context);
    const Json intent = co_await pending;
    tokens_.erase(std::remove(tokens_.begin(), tokens_.end(), token), tokens_.end());
    check(operation);
    const std::string hash = toolInputHash(intent);
    // reconfigure() reads the intent on each unchanged binding. The hash lets one intent take
    // effect once, so it does not undo a later choice by the user.
    if (launchHash_ == hash) co_return;
    launchHash_ = hash;
    const Json& type = intent["contractType"];
    if (!type.isString()) co_return;
    const std::string typeId(type.asString());
    if (registryType(typeId) == nullptr) {
      error_ = t("planned");
      // An id outside the registry is still remembered while no document is open, but startable()
      // finds no type for it and refuses.
      if (!document_) contractTypeId_ = typeId;
    } else if (!document_) {
      selectType(typeId);
      mode_ = textOf(intent["mode"]);
    } else {
      // An open draft is not replaced without asking; the intent is kept until the user accepts
      // it.
      pendingLaunch_ = intent;
    }
    notify();
  } catch (...) {
    tokens_.erase(std::remove(tokens_.begin(), tokens_.end(), token), tokens_.end());
    failed(std::current_exception(), operation);
  }
}

// Wraps a user action: it allows one at a time, shows it as busy and turns its errors into the
// shown message. The action is held by value, so a coroutine lambda's captures last until it has
// finished.
kit::Future<void> ContractCreatorFlow::run(std::function<kit::Future<void>()> action) {
  auto self = shared_from_this();
  // A second action during the first is dropped, not queued.
  if (busy_) co_return;
  const Operation operation = snapshot("foreground");
  busy_ = true;
  error_.reset();
  notify();
  try {
    kit::Future<void> done = action();
    co_await done;
  } catch (...) {
    failed(std::current_exception(), operation);
  }
  // An action such as load() invalidates on its way, which already cleared the flag. By then a
  // newer action may own it, so it is cleared only for the current operation.
  if (current(operation)) {
    busy_ = false;
    notify();
  }
}

// Takes the template reference and revision from the given document, as the caller has not adopted
// it yet. The document is held by reference, so the caller must keep it until the reply is in.
kit::Future<Json> ContractCreatorFlow::fetchSchema(Operation operation, const Json& document) {
  auto self = shared_from_this();
  kit::Future<Json> pending = call(operation, "contract.template.get_schema",
                                   Json{{"contractTypeId", document["contractTypeId"]},
                                        {"templateRef", document["templateRef"]},
                                        {"documentId", document["documentId"]},
                                        {"documentRevision", document["revision"]}},
                                   std::nullopt, std::nullopt);
  co_return co_await pending;
}

void ContractCreatorFlow::adoptSchema(const Json& schema) {
  schema_ = schema;
  schemaError_.reset();
  try {
    // The schema is kept even when its conditions are refused; the refusal is recorded beside it
    // in schemaError_.
    checkCreatorConditions(schema);
  } catch (const kit::FormatError& refused) {
    schemaError_ = creatorIssue(refused.what(), locale_);
  }
}

// Replaces the draft with a document from the engine and resets what depended on the former one.
// Without a schema argument the present schema stays, which suits a change of links.
void ContractCreatorFlow::adopt(const Json& document, bool saved, std::optional<Json> schema) {
  // Parsed before a member changes, so a malformed document throws and leaves the draft as it was.
  const CreatorDocument parsed = CreatorDocument::parse(document);
  document_ = parsed.json();
  if (saved) {
    saved_ = parsed.json();
  } else {
    saved_.reset();
  }
  if (schema) adoptSchema(*schema);
  preview_.reset();
  previewFresh_ = false;
  dirty_ = !saved;
  forgetExport();
  issues_.clear();
  revisions_.clear();
  candidates_.clear();
  // "quota" marks a document that the engine returned without saving it to the history; the draft
  // then stays dirty.
  saveStatus_ = saved ? "saved" : "quota";
  // A preview still running for the former document compares this count and discards its reply.
  ++edits_;
  ++syncs_;
  // Brings the description into line with the document's notes field; without a text there it
  // becomes empty.
  description_ = textOf((*document_)["fields"][kCreatorNotesPath]["value"]);
  notify();
}

// Creates a document of the chosen type: schema first, then the document, then either the
// interpretation of the description or a preview.
kit::Future<void> ContractCreatorFlow::start() {
  auto self = shared_from_this();
  if (!scope_ || !canEdit()) co_return;
  const Operation operation = snapshot();
  // No document exists yet, hence the expected revision 0 here and at the creation.
  kit::Future<Json> schemaCall = call(operation, "contract.template.get_schema",
                                      Json{{"contractTypeId", contractTypeId_}}, std::nullopt, 0);
  const Json schema = co_await schemaCall;
  kit::JsonObjectBuilder payload;
  // A template released for drafts only overrides the chosen mode with "draft".
  const bool draftOnly = (schema["templateRelease"])["status"] == Json("draft_only");
  payload.set("contractTypeId", contractTypeId_)
      .set("mode", draftOnly ? std::string("draft") : mode_)
      .set("ownerScope", Json{{"kind", (*scope_)["kind"]}, {"id", (*scope_)["id"]}});
  // A description of spaces alone counts as none. Otherwise the text is sent as typed, without
  // trimming.
  const bool described = !kit::text::trim(description_).empty();
  if (described) {
    payload.set("fields",
                Json{{std::string(kCreatorNotesPath), Json{{"state", "provided"},
                                                           {"value", description_},
                                                           {"confirmed", true},
                                                           {"provenance", Json{{"kind", "user_input"}}}}}});
  }
  kit::Future<Json> created = call(operation, "contract.document.create", payload.build(), std::nullopt, 0);
  const Json reply = co_await created;
  if (!mounted_) co_return;
  adopt(object(reply["document"]), (reply["history"])["saved"] == Json(true), schema);
  if (described) {
    kit::Future<void> interpreted = interpret();
    co_await interpreted;
  } else {
    // Needed in this branch only, because interpret() ends in changedStep(), which schedules a
    // preview itself.
    kit::spawn(preview());
  }
}

kit::Future<void> ContractCreatorFlow::interpret() {
  auto self = shared_from_this();
  if (!document_) co_return;
  const Operation operation = snapshot();
  kit::Future<Json> pending = call(operation, "contract.intent.interpret",
                                   Json{{"description", description_},
                                        {"contractTypeId", contractTypeId_},
                                        {"sourceRef", "description:" + newOperationRequestId()}},
                                   std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  // The document is tested again, since it may have been dropped while the reply was on its way.
  if (!mounted_ || !document_) co_return;
  const Json& proposals = reply["proposals"];
  if (proposals.isObject()) document_ = creatorWithProposals(*document_, proposals);
  // Conflicts come first and unresolved points after them, in one list.
  intentIssues_ = listOf(reply["conflicts"]);
  for (const Json& issue : reply["unresolved"].elements()) intentIssues_.push_back(issue);
  ++syncs_;
  // The proposals alter the draft, so they are saved and previewed like an edit by hand.
  changedStep();
}

// Sends the description without a contract type. The proposals are just listed; nothing is
// selected before acceptTypeProposal().
kit::Future<void> ContractCreatorFlow::suggestType() {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  kit::Future<Json> pending =
      call(operation, "contract.intent.interpret",
           Json{{"description", description_}, {"sourceRef", "description:" + newOperationRequestId()}},
           std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  typeProposals_ = listOf(reply["typeProposals"]);
  notify();
}

// The common end of each change to the draft: it marks the draft dirty, voids export and preview,
// and restarts both timers.
void ContractCreatorFlow::changedStep() {
  ++edits_;
  dirty_ = true;
  forgetExport();
  previewFresh_ = false;
  error_.reset();
  if (binding_.invalidateInput) binding_.invalidateInput();
  saveTimer_.cancel();
  previewTimer_.cancel();
  // The flow owns the timers, so a strong pointer in their callbacks would keep it alive through
  // itself. If the flow has gone, the callback does nothing.
  std::weak_ptr<ContractCreatorFlow> weak = weak_from_this();
  previewTimer_ = kit::Timer::oneShot(kPreviewDelay, [weak] {
    if (auto flow = weak.lock()) kit::spawn(flow->preview());
  });
  saveTimer_ = kit::Timer::oneShot(kSaveDelay, [weak] {
    if (auto flow = weak.lock()) kit::spawn(flow->save());
  });
  notify();
}

// Renders the draft as it stands. A reply counts only if nothing has been edited and no newer
// preview has started since it was sent.
kit::Future<void> ContractCreatorFlow::preview() {
  auto self = shared_from_this();
  // With an invalid answer the document still holds the older value, so a preview would not show
  // what the user typed.
  if (!document_ || !invalidPaths_.empty()) co_return;
  const Operation operation = snapshot("preview");
  const std::int64_t serial = ++previewSerial_;
  const std::int64_t edits = edits_;
  const std::int64_t generation = generation_;
  // A copy, because document_ may change during the wait and the hash below must be that of the
  // document sent.
  const Json sent = *document_;
  // An edit made after sending outdates the reply. With edits_ at 5 when sent and 6 on return, the
  // rendering is dropped.
  const auto fresh = [&] {
    return current(operation) && generation == generation_ && serial == previewSerial_ && edits == edits_;
  };
  try {
    kit::Future<Json> pending =
        call(operation, "contract.preview.render", Json{{"document", sent}}, std::nullopt, std::nullopt);
    const Json reply = co_await pending;
    if (!fresh()) co_return;
    const Json& ir = reply["ir"];
    // The hash ties the rendering to this very document; another one's rendering is refused as
    // invalid output.
    if (!ir.isObject() || ir["inputHash"] != Json(toolInputHash(sent)))
      throw kit::FormatError("contracts.invalid_output");
    preview_ = ir;
    previewFresh_ = true;
    issues_ = listOf((ir["validation"])["issues"]);
    notify();
  } catch (...) {
    // The failure of an overtaken preview is not shown.
    if (fresh()) failed(std::current_exception(), operation);
  }
}

// Stores the draft, one request at a time. It returns without an error when there is nothing to
// save or saving is not allowed, so callers check dirty_ afterwards.
kit::Future<void> ContractCreatorFlow::save() {
  auto self = shared_from_this();
  if (!document_ || !dirty_ || saving_ || !canEdit() || !invalidPaths_.empty()) co_return;
  const Operation operation = snapshot("save");
  const Json working = *document_;
  // A save without a definite outcome is sent again unchanged, with its request id and payload. If
  // edit 7 was sent and its reply lost, a retry after edit 8 still sends edit 7; edit 8 follows in
  // a save of its own.
  if (!pendingSave_) {
    const bool stored = saved_.has_value();
    pendingSave_ = Json{{"operation", stored ? "contract.document.save" : "contract.document.create"},
                        {"revision", savedRevision()},
                        {"requestId", newOperationRequestId()},
                        {"edit", edits_},
                        {"payload", creatorSavePayload(working, stored)}};
  }
  const Json request = *pendingSave_;
  const std::int64_t generation = generation_;
  const std::int64_t edit = request["edit"].asInt();
  saveTimer_.cancel();
  saving_ = true;
  saveStatus_ = "saving";
  notify();
  bool stored = false;
  try {
    // The id is passed in, so call() keeps none of its own for this request.
    kit::Future<Json> pending = call(operation, textOf(request["operation"]), request["payload"],
                                     textOf(request["requestId"]), request["revision"].asInt());
    const Json reply = co_await pending;
    if (current(operation) && generation == generation_) {
      // The request has been answered, so the next save builds a new one, even if the document in
      // the reply turns out to be unreadable.
      pendingSave_.reset();
      const CreatorDocument parsed = CreatorDocument::parse(object(reply["document"]));
      issues_ = listOf((reply["validation"])["issues"]);
      stored = (reply["history"])["saved"] == Json(true);
      if (!stored) {
        saveStatus_ = "quota";
        dirty_ = true;
      } else {
        saved_ = parsed.json();
        saveStatus_ = "saved";
        // With no edit since sending, the engine's document replaces the draft.
        if (edits_ == edit) {
          document_ = parsed.json();
          dirty_ = false;
        } else {
          // Edits made meanwhile are kept. Just the revision is taken over, and the draft stays
          // dirty for the next save.
          document_ = kit::JsonObjectBuilder(*document_).set("revision", parsed.revision()).build();
          dirty_ = true;
        }
      }
    }
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (current(operation)) {
      // Only a refusal of the content itself ends the request. After other failures it is kept and
      // repeated under the same id.
      if (hasCode(error, kDefiniteSaveCodes)) pendingSave_.reset();
      failed(error, operation, true);
    }
  }
  // If failed() has reset the flow, the generation has moved on and this part must not touch the
  // new state.
  if (current(operation) && generation == generation_) {
    saving_ = false;
    // Newer edits schedule another save. A failure without a new edit does not, so a broken
    // connection causes no endless repeats.
    if (dirty_ && edits_ != edit) {
      std::weak_ptr<ContractCreatorFlow> weak = weak_from_this();
      saveTimer_ = kit::Timer::oneShot(kResaveDelay, [weak] {
        if (auto flow = weak.lock()) kit::spawn(flow->save());
      });
    }
    notify();
    // The stored document has a new revision, so the preview is rendered for it again.
    if (stored) kit::spawn(preview());
  }
}

// Answers whether the draft may be given up. A clean draft needs no question; a dirty one without
// an askLeave hook is never given up.
kit::Future<bool> ContractCreatorFlow::leaveDraft() {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  if (!dirty_) co_return current(operation);
  bool leave = false;
  if (hooks_.askLeave) {
    kit::Future<bool> asked = hooks_.askLeave();
    leave = co_await asked;
  }
  // The session may have changed while the question was open; the user's consent then no longer
  // counts.
  co_return leave&& current(operation);
}

kit::Future<void> ContractCreatorFlow::history() {
  auto self = shared_from_this();
  if (!saved_) co_return;
  const Operation operation = snapshot();
  kit::Future<Json> pending = call(operation, "contract.history.list",
                                   Json{{"documentId", (*saved_)["documentId"]}}, std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  revisions_ = listOf(reply["revisions"]);
  notify();
}

// Opens a copy of the document or an older revision of it as the new draft. The current draft
// stays until both document and schema have arrived.
kit::Future<void> ContractCreatorFlow::copyRestore(bool copy, std::int64_t revision) {
  auto self = shared_from_this();
  if (!saved_) co_return;
  kit::Future<bool> asked = leaveDraft();
  const bool leave = co_await asked;
  // saved_ is tested once more, because the document may have gone while the question was open.
  if (!leave || !mounted_ || !saved_) co_return;
  const Operation operation = snapshot();
  kit::Future<Json> pending =
      call(operation, copy ? "contract.document.copy" : "contract.history.restore",
           Json{{"documentId", (*saved_)["documentId"]}, {"sourceRevision", revision}}, std::nullopt,
           std::nullopt);
  const Json reply = co_await pending;
  const Json document = object(reply["document"]);
  // Fetched before the invalidation, which would make this operation stale.
  kit::Future<Json> schemaCall = fetchSchema(operation, document);
  const Json schema = co_await schemaCall;
  if (!mounted_) co_return;
  // Stops timers and the pending save of the former document before the new one is adopted, so
  // they cannot act on it.
  invalidate();
  adopt(document, true, schema);
  kit::spawn(preview());
}

kit::Future<void> ContractCreatorFlow::list() {
  auto self = shared_from_this();
  if (!scope_) co_return;
  const Operation operation = snapshot();
  // Sends the scope's kind and id and leaves out its other members.
  kit::Future<Json> pending =
      call(operation, "contract.document.list",
           Json{{"ownerScope", Json{{"kind", (*scope_)["kind"]}, {"id", (*scope_)["id"]}}}}, std::nullopt,
           std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  documents_ = listOf(reply["documents"]);
  notify();
}

// Opens a listed document after asking about unsaved work. As in copyRestore(), a failure before
// the invalidation leaves the current draft untouched.
kit::Future<void> ContractCreatorFlow::load(Json listed) {
  auto self = shared_from_this();
  // Taken before the question, so a session change during it makes the following call throw as
  // stale.
  const Operation operation = snapshot();
  kit::Future<bool> asked = leaveDraft();
  const bool leave = co_await asked;
  if (!leave || !mounted_) co_return;
  kit::Future<Json> pending = call(operation, "contract.document.get",
                                   Json{{"documentId", listed["documentId"]}}, std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  const Json document = object(reply["document"]);
  kit::Future<Json> schemaCall = fetchSchema(operation, document);
  const Json schema = co_await schemaCall;
  if (!mounted_) co_return;
  invalidate();
  // The chosen type follows the opened document, since interpret() sends it along.
  contractTypeId_ = textOf(document["contractTypeId"]);
  adopt(document, true, schema);
  kit::spawn(preview());
}

// Saves the draft and has the engine prepare an export of the stored document. The result is kept
// only if the draft has not changed meanwhile.
kit::Future<void> ContractCreatorFlow::prepare() {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  kit::Future<void> saved = save();
  co_await saved;
  check(operation);
  // A save that failed, was not stored or was overtaken by an edit leaves the draft dirty, and
  // preparation ends here.
  if (!saved_ || dirty_ || !invalidPaths_.empty()) co_return;
  const std::int64_t edits = edits_;
  kit::Future<Json> pending = call(operation, "contract.export.prepare",
                                   Json{{"documentId", (*saved_)["documentId"]}}, std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (current(operation) && edits == edits_ && !dirty_) {
    prepared_ = reply;
    // An export that already ran needs no new acceptance of its terms.
    exportConfirmed_ =
        reply["existingOperationId"].isString() && !reply["existingOperationId"].asString().empty();
    notify();
  }
}

// Hands the prepared export to the host's run function. The outcome does not return here but with
// a later binding, in reconfigure().
kit::Future<void> ContractCreatorFlow::deliver() {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  // Needs a prepared input, an unchanged draft and the accepted terms; otherwise nothing is sent.
  if (!prepared_ || !(*prepared_)["input"].isObject() || dirty_ || !exportConfirmed_) co_return;
  check(operation);
  const Json payload{{"input", (*prepared_)["input"]}};
  // The hash names this delivery: the id store finds the request id by it, and reconfigure()
  // settles it by the same hash.
  exportHash_ = toolInputHash(payload);
  const Json envelope =
      creatorRequest("contract.export.deliver", payload, savedRevision(), exportIds_->idFor(*exportHash_));
  if (binding_.run) binding_.run(Json{{"request", envelope}});
  co_return;
}

kit::Future<bool> ContractCreatorFlow::leaveAndForget() {
  auto self = shared_from_this();
  kit::Future<bool> asked = leaveDraft();
  const bool leave = co_await asked;
  if (!leave || !mounted_) co_return false;
  // Done before the document is dropped, so neither a timer nor a late reply can bring the old
  // draft back.
  invalidate();
  forgetDocument();
  dirty_ = false;
  co_return true;
}

kit::Future<void> ContractCreatorFlow::newDocument() {
  auto self = shared_from_this();
  kit::Future<bool> left = leaveAndForget();
  if (!co_await left) co_return;
  issues_.clear();
  saveStatus_.reset();
  notify();
}

// Follows the waiting launch intent once the user agrees to leave the draft. If the user declines,
// the intent keeps waiting.
kit::Future<void> ContractCreatorFlow::applyLaunch() {
  auto self = shared_from_this();
  if (!pendingLaunch_) co_return;
  // Copied first, because leaveAndForget() invalidates and thereby resets pendingLaunch_.
  const Json intent = *pendingLaunch_;
  kit::Future<bool> left = leaveAndForget();
  if (!co_await left) co_return;
  selectType(textOf(intent["contractType"]));
  mode_ = textOf(intent["mode"]);
  pendingLaunch_.reset();
  notify();
}

// With a document open the failed step is taken to be the save; without one, loading starts over.
kit::Future<void> ContractCreatorFlow::retry() {
  auto self = shared_from_this();
  if (document_) {
    kit::Future<void> saved = save();
    co_await saved;
  } else {
    kit::Future<void> started = initialise();
    co_await started;
  }
}

void ContractCreatorFlow::setDescription(const std::string& text) {
  description_ = text;
  if (!document_) {
    // Text typed before a document exists counts as unsaved work, so leaving asks first.
    dirty_ = true;
    notify();
    return;
  }
  // An empty text becomes a null value in the notes field.
  setField(std::string(kCreatorNotesPath), text.empty() ? Json() : Json(text));
}

void ContractCreatorFlow::setField(const std::string& path, const Json& value, const Json& provenance,
                                   const Json& unit) {
  if (!document_) return;
  document_ = creatorWithField(*document_, path, value, provenance, unit);
  // The listed conflicts came from the former description and no longer apply to the new one.
  if (path == kCreatorNotesPath) intentIssues_.clear();
  changedStep();
}

// Converts typed text to the field's type and stores it. Text that does not convert marks the path
// invalid, which blocks preview, save and export until it is corrected.
void ContractCreatorFlow::setAnswer(const std::string& path, const std::string& valueType,
                                    const std::string& text) {
  if (!document_) return;
  const std::optional<Json> value = creatorTypedValue(valueType, text);
  if (!value) {
    invalidPaths_.insert(path);
    invalidKeys_[path] = valueType == "date" ? "invalidDate" : "error";
    // The document keeps its former value, yet the draft counts as changed, so a prepared export
    // is dropped.
    changedStep();
    return;
  }
  invalidPaths_.erase(path);
  invalidKeys_.erase(path);
  // Stored before the term is checked, since the check reads both dates from the document. The
  // timers it starts fire later, after the mark below is set.
  setField(path, *value);
  // A term that ends before it starts is refused at its end, and nothing is saved or exported with it.
  if (path != kCreatorTermStartPath && path != kCreatorTermEndPath) return;
  const std::string end(kCreatorTermEndPath);
  if (creatorTermEndsBeforeStart(*document_)) {
    // The mark goes to the end date whichever date was edited. With a start of 10 May and an end
    // of 1 May the end is refused; moving the start to 1 April clears it again.
    invalidPaths_.insert(end);
    invalidKeys_[end] = "endBeforeStart";
  } else if (invalidKeys_.contains(end) && invalidKeys_[end] == "endBeforeStart") {
    // Removes just the mark of this rule. An end date that could not be read keeps its own mark.
    invalidPaths_.erase(end);
    invalidKeys_.erase(end);
  }
  notify();
}

std::string ContractCreatorFlow::invalidText(const std::string& path) const {
  const auto found = invalidKeys_.find(path);
  return t(found != invalidKeys_.end() ? found->second : "error");
}

void ContractCreatorFlow::setMode(const std::string& mode) {
  if (!document_) return;
  // A change of mode puts the lifecycle back to "draft" as well.
  document_ = kit::JsonObjectBuilder(*document_).set("mode", mode).set("lifecycle", "draft").build();
  changedStep();
}

void ContractCreatorFlow::setClause(const Json& clause, bool selected) {
  // A mandatory clause can be neither selected nor deselected here.
  if (!document_ || clause["mandatory"] == Json(true)) return;
  document_ = creatorWithClause(*document_, clause, selected);
  changedStep();
}

void ContractCreatorFlow::setAttachmentRefs(const std::vector<Json>& refs) {
  if (!document_) return;
  document_ = creatorWithAttachmentRefs(*document_, refs);
  changedStep();
}

void ContractCreatorFlow::setProvisions(const std::vector<Json>& rows) {
  if (!document_) return;
  // Rows beyond the limit are cut off at the end; the first ones stay in order.
  document_ = creatorWithProvisions(
      *document_, std::vector<Json>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                     rows.size(), kCreatorProvisionLimit))));
  changedStep();
}

void ContractCreatorFlow::addProvision() {
  if (!document_) return;
  std::vector<Json> rows = creatorEntries((*document_)["customProvisions"]);
  // At the limit nothing is added. Without this, setProvisions() would cut the new row off but
  // still count an edit.
  if (rows.size() >= kCreatorProvisionLimit) return;
  rows.push_back(Json{{"id", newOperationRequestId()}, {"text", ""}});
  setProvisions(rows);
}

void ContractCreatorFlow::setUploadConsent(bool given) {
  uploadConsent_ = given;
  notify();
}

// Saves first, as an attachment needs a stored document, and goes on only with the user's consent
// to the upload.
kit::Future<void> ContractCreatorFlow::attachment() {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  kit::Future<void> saved = save();
  co_await saved;
  check(operation);
  if (!saved_ || dirty_ || !canEdit() || !uploadConsent_) co_return;
  // The application's attachment chooser offers no file: adding ends here, and the card says so.
  attachmentNotice_ = "attachmentsUnavailable";
  notify();
}

kit::Future<void> ContractCreatorFlow::findEntities(std::string query) {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  if (!saved_) co_return;
  // Decided once and used for both request and reply, so switching the kind during the wait cannot
  // make it read the wrong list.
  const bool party = sourceKind_ == "party";
  kit::Future<Json> pending = call(operation, party ? "contract.party.find" : "contract.device.find",
                                   Json{{"documentId", (*saved_)["documentId"]}, {"query", std::move(query)}},
                                   std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  candidates_ = listOf(reply[party ? "parties" : "devices"]);
  notify();
}

// Shared by linking and unlinking. The draft is saved first because the engine works on the stored
// document, whose new version then becomes the draft.
kit::Future<void> ContractCreatorFlow::changeLinks(std::string name, Json payload) {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  kit::Future<void> saved = save();
  co_await saved;
  check(operation);
  // Unsaved changes would be lost when the reply is adopted, so a draft that is still dirty ends
  // the operation.
  if (!saved_ || dirty_) co_return;
  kit::JsonObjectBuilder body;
  body.set("document", *saved_);
  for (const kit::JsonMember& member : payload.members()) body.set(member.key, member.value);
  // The expected revision is read inside this call, after the save, so it is the newly stored one.
  kit::Future<Json> pending = call(operation, std::move(name), body.build(), std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  adopt(object(reply["document"]), true);
  kit::spawn(preview());
}

kit::Future<void> ContractCreatorFlow::linkEntity(Json hit) {
  const bool party = sourceKind_ == "party";
  // Parties name their id "partyId" and devices "id". The hit's revision is sent as the source
  // revision of the link.
  return changeLinks("contract.entity.link", Json{{"sourceKind", sourceKind_},
                                                  {"entityId", hit[party ? "partyId" : "id"]},
                                                  {"sourceRevision", hit["revision"]},
                                                  {"fieldPrefix", fieldPrefix_}});
}

kit::Future<void> ContractCreatorFlow::unlinkEntity(std::string captureBasis) {
  return changeLinks("contract.entity.unlink", Json{{"captureBasis", std::move(captureBasis)}});
}

kit::Future<void> ContractCreatorFlow::pendingAttachments() {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  if (!saved_) co_return;
  kit::Future<Json> pending = call(operation, "contract.attachment.list",
                                   Json{{"documentId", (*saved_)["documentId"]}}, std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  // Emptied only once the reply is in, so a failed request leaves the former list standing.
  pendingUploads_.clear();
  for (const Json& upload : reply["attachments"].elements()) {
    // Whatever is not "clean" is listed, including an entry without a state.
    if (upload["state"] != Json("clean")) pendingUploads_.push_back(upload);
  }
  notify();
}

kit::Future<void> ContractCreatorFlow::removePending(Json upload) {
  auto self = shared_from_this();
  const Operation operation = snapshot();
  const Json id = upload["attachmentId"];
  kit::Future<Json> pending =
      call(operation, "contract.attachment.remove", Json{{"attachmentId", id}}, std::nullopt, std::nullopt);
  const Json reply = co_await pending;
  if (!mounted_) co_return;
  // An upload kept for the history counts as removed from this list too. With another answer the
  // entry stays and a notice says the cleanup is pending.
  if (reply["purged"] == Json(true) || reply["state"] == Json("retained_history")) {
    std::erase_if(pendingUploads_, [&](const Json& entry) { return entry["attachmentId"] == id; });
  } else {
    attachmentNotice_ = "cleanupPending";
  }
  notify();
}

void ContractCreatorFlow::setSourceKind(const std::string& kind) {
  sourceKind_ = kind;
  // Hits of the former kind carry their id under another name, so linkEntity() could not use them.
  candidates_.clear();
  notify();
}

void ContractCreatorFlow::setFieldPrefix(const std::string& prefix) {
  fieldPrefix_ = prefix;
  notify();
}

void ContractCreatorFlow::acceptProposal(const std::string& path) {
  if (!document_) return;
  const Json entry = ((*document_)["fields"])[path];
  // Writes the proposed value back with its own provenance and unit, so accepting it counts as an
  // edit and starts a save.
  setField(path, entry["value"], entry["provenance"], entry["unit"]);
}

// Also sets category and subcategory, so the type list is narrowed to where the type belongs. An
// unknown id changes nothing.
void ContractCreatorFlow::selectType(const std::string& typeId) {
  const Json* type = registryType(typeId);
  if (type == nullptr) return;
  contractTypeId_ = typeId;
  const Json& category = (*type)["category"];
  const Json& subcategory = (*type)["subcategoryId"];
  category_ = category.isString() ? std::optional<std::string>(category.asString()) : std::nullopt;
  subcategory_ = subcategory.isString() ? std::optional<std::string>(subcategory.asString()) : std::nullopt;
  notify();
}

void ContractCreatorFlow::acceptTypeProposal(const std::string& typeId) {
  selectType(typeId);
  typeProposals_.clear();
  intentIssues_.clear();
  notify();
}

// Locked while a document is open or an action runs. The invalidation discards replies still on
// their way for the former scope.
void ContractCreatorFlow::selectScope(const std::string& key) {
  if (document_ || busy_) return;
  invalidate();
  for (const Json& scope : scopes_) {
    // An unknown or disabled key leaves the former scope selected.
    if (scopeKey(scope) == key && scope["enabled"] != Json(false)) scope_ = scope;
  }
  documents_.clear();
  revisions_.clear();
  candidates_.clear();
  notify();
}

void ContractCreatorFlow::setAdvanced(bool on) {
  advanced_ = on;
  notify();
}

void ContractCreatorFlow::setPane(int pane) {
  pane_ = pane;
  notify();
}

void ContractCreatorFlow::showField() {
  advanced_ = true;
  pane_ = 0;
  notify();
}

// Leaves exportHash_ alone, so a delivery already handed over can still be settled after a further
// edit.
void ContractCreatorFlow::forgetExport() {
  prepared_.reset();
  exportConfirmed_ = false;
}

void ContractCreatorFlow::confirmExport(bool accepted) {
  if (!prepared_) return;
  exportConfirmed_ = accepted;
  notify();
}

void ContractCreatorFlow::discardUnsaved() {
  // Clears the flag without restoring the stored text; save() then sees nothing to do.
  dirty_ = false;
  notify();
}

std::string ContractCreatorFlow::t(std::string_view key) const {
  return creatorText(key, locale_);
}

std::string ContractCreatorFlow::label(std::string_view group, std::string_view id) const {
  // An id without a label reads as the text for "unknown".
  return creatorLabel(labels_, group, id, creatorLanguageIndex(locale_)).value_or(t("unknown"));
}

std::string ContractCreatorFlow::typeName(const std::string& typeId) const {
  return label("types", typeId);
}

// The pointer leads into types_ and holds until initialise() replaces that list.
const Json* ContractCreatorFlow::registryType(const std::string& typeId) const {
  for (const Json& type : types_) {
    if (type["typeId"] == Json(typeId)) return &type;
  }
  return nullptr;
}

bool ContractCreatorFlow::canEdit() const {
  if (!binding_.enabled) return false;
  // Only an explicit false refuses. A scope without the member, or no scope at all, allows
  // editing.
  return !scope_ || (*scope_)["canManage"] != Json(false);
}

bool ContractCreatorFlow::legalBlocked() const {
  if (!schema_) return false;
  const Json& release = (*schema_)["templateRelease"];
  if (!release.isObject()) return false;
  // A draft-only template needs no legal approval. Others are blocked unless the review says
  // "approved", so a missing review blocks too.
  return release["status"] != Json("draft_only") && (release["legalReview"])["status"] != Json("approved");
}

std::vector<Json> ContractCreatorFlow::matchingTypes() const {
  std::vector<Json> out;
  for (const Json& type : types_) {
    // An unset or empty category or subcategory filters nothing out.
    if (category_ && !category_->empty() && type["category"] != Json(*category_)) continue;
    if (subcategory_ && !subcategory_->empty() && type["subcategoryId"] != Json(*subcategory_)) continue;
    out.push_back(type);
  }
  return out;
}

std::vector<Json> ContractCreatorFlow::availableTypes() const {
  std::vector<Json> out;
  for (const Json& type : matchingTypes()) {
    if (type["status"] != Json("planned")) out.push_back(type);
  }
  return out;
}

// True when the chosen type passes the filters and its status allows a start. "test_only" counts
// only where the engine has enabled test fixtures.
bool ContractCreatorFlow::startable() const {
  if (!canEdit() || busy_ || !scope_) return false;
  for (const Json& type : availableTypes()) {
    if (type["typeId"] != Json(contractTypeId_)) continue;
    const Json& status = type["status"];
    if (status == Json("available") || status == Json("draft_available") ||
        (status == Json("test_only") && testFixtures_)) {
      return true;
    }
  }
  return false;
}

std::string ContractCreatorFlow::scopeKey(const Json& scope) const {
  // Joins kind and id, so a scope of kind "person" with id "7" has the key "person:7" and equal
  // ids of different kinds stay apart.
  return textOf(scope["kind"]) + ":" + textOf(scope["id"]);
}

std::vector<Json> ContractCreatorFlow::enabledScopes() const {
  std::vector<Json> out;
  for (const Json& scope : scopes_) {
    // A scope without the member counts as enabled, the same rule as in selectScope().
    if (scope["enabled"] != Json(false)) out.push_back(scope);
  }
  return out;
}

}  // namespace talvaris::contracts_b2b
