// The personal tools adapter: session binding, the backend call wrapper and its failure codes, capability
// operations with the free path, the personal library and the account language.
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

#include <algorithm>
#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/http/client.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/personal_backend/json_params.h"
#include "src/tools/platform/personal_backend/ui_language.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_manifest.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {

namespace {

// These limits bound the free runs held in memory. 33554432 is 32 MiB and counts the decoded bytes
// of one run's files added together, not their base64 text. With 2 runs cached, the kept file
// bytes stay at or under 64 MiB.
constexpr std::int64_t kFreeRunByteLimit = 33554432;
constexpr std::size_t kFreeRunFileLimit = 16;
constexpr std::size_t kFreeRunCacheSize = 2;
constexpr const char* kContext = "personal tools reply";

// The range from tab to carriage return takes in newline, vertical tab and form feed. Empty text
// counts as blank, because all_of holds on an empty range.
bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

bool isLowerWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// ^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+$
bool isDottedCode(std::string_view text) {
  int parts = 0;
  std::size_t start = 0;
  // The bound is <= so that a trailing dot still yields a last, empty part and is refused. For
  // "a.b" the parts are [0,1) and [2,3), then start becomes 4 and the loop ends; for "a." start
  // becomes 2, equal to the size, and the empty part fails.
  while (start <= text.size()) {
    // With no further dot, find gives npos, and min turns that into the end of the text, so the
    // last part is cut like the others.
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view part = text.substr(start, dot - start);
    // The empty test has to come first, since part[0] may not be read on an empty view.
    if (part.empty() || part[0] < 'a' || part[0] > 'z' ||
        !std::all_of(part.begin(), part.end(), isLowerWordChar)) {
      return false;
    }
    ++parts;
    start = dot + 1;
  }
  return parts >= 2;
}

// ^(tool|drawing|photo|contracts)\.[a-z0-9_.]{1,120}$
bool isEdgeFailureCode(std::string_view text) {
  // The prefixes exclude one another, so the first match settles the answer and the loop returns
  // at once. The remainder is checked more loosely than in isDottedCode: digits and dots may stand
  // anywhere in it, but "tool." alone fails because nothing follows the prefix.
  for (std::string_view prefix : {"tool.", "drawing.", "photo.", "contracts."}) {
    if (text.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = text.substr(prefix.size());
    return !rest.empty() && rest.size() <= 120 &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return isLowerWordChar(c) || c == '.'; });
  }
  return false;
}

// Null is refused like any other non-object, so a caller with an optional member has to test for
// null first, as receiptOf does for provenance.
kit::Json objectOf(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError(std::string(kContext) + ": expected a JSON object");
  return immutableJsonObject(value);
}

// Hash and length are taken as the reply states them. They are compared with real bytes later, in
// download.
ToolArtifactDescriptor artifactOf(const kit::Json& value) {
  const kit::Json object = objectOf(value);
  return ToolArtifactDescriptor(
      {.artifactId = toolArtifactId(kit::json::requiredText(object, "artifactId", kContext)),
       .safeFileName = (kit::json::requiredText(object, "safeFileName", kContext)),
       .mimeType = (kit::json::requiredText(object, "mimeType", kContext)),
       .sha256 = (kit::json::requiredText(object, "sha256", kContext)),
       .byteLength = kit::json::requiredInt(object, "byteLength", kContext)});
}

std::vector<ToolArtifactDescriptor> artifactsOf(const kit::Json& object) {
  return kit::json::requiredArray(
      object, "artifacts", kContext,
      [](const kit::Json& element, const std::string&) { return artifactOf(element); });
}

// A required text member, viewed in place (free-run files are large).
std::string_view textView(const kit::Json& object, std::string_view key) {
  // The view points into the text held by the JSON value, so it must not be used after that value
  // is gone.
  return kit::json::requiredTextMember(
             object, key,
             [](std::string_view column, kit::json::Broken) {
               throw kit::FormatError(std::string(kContext) + ": " + std::string(column) + " is required");
             })
      .asString();
}

// The mapping is closed: a status outside this list is a format error rather than a default, so a
// new backend status needs a branch here before its receipts can be read.
ToolOperationStatus statusOf(std::string_view text) {
  if (text == "reserved") return ToolOperationStatus::reserved;
  if (text == "running") return ToolOperationStatus::running;
  if (text == "delivered") return ToolOperationStatus::delivered;
  if (text == "released") return ToolOperationStatus::released;
  if (text == "failed") return ToolOperationStatus::failed;
  if (text == "review_required") return ToolOperationStatus::reviewRequired;
  throw kit::FormatError(std::string(kContext) + ": unknown operation status \"" + std::string(text) + "\"");
}

// With showFailure set, a released or failed operation that carries a failure code is thrown as
// that failure. start and getOperation ask for this; cancel does not, so its caller receives the
// released operation as a normal receipt. Without a string failureCode, both statuses come back as
// receipts in either mode.
ToolOperationReceipt receiptOf(const kit::Json& reply, bool showFailure) {
  const kit::Json object = objectOf(reply);
  const kit::Json& status = object["status"];
  if (showFailure && status.isString() &&
      (status.asString() == "released" || status.asString() == "failed") &&
      object["failureCode"].isString()) {
    const std::string code(object["failureCode"].asString());
    // A code passes through only in dotted form: "tool.input.bad" is kept, while "Timeout" becomes
    // "tool.run.failed".
    throwToolFailure(isDottedCode(code) ? code : "tool.run.failed");
  }
  const kit::Json& resultId = object["resultId"];
  // Null means there is no result yet and is accepted; a number or object is refused instead of
  // being read as absent.
  if (!resultId.isNull() && !resultId.isString())
    throw kit::FormatError(std::string(kContext) + ": resultId");
  const kit::Json& provenance = object["provenance"];
  return ToolOperationReceipt(
      {.operationId = toolOperationId(kit::json::requiredText(object, "operationId", kContext)),
       .resultId = resultId.isString() ? std::optional(toolResultId(resultId.asString())) : std::nullopt,
       .revision = kit::json::requiredInt(object, "revision", kContext),
       .status = statusOf(kit::json::requiredText(object, "status", kContext)),
       .artifacts = artifactsOf(object),
       .provenance = provenance.isNull() ? kit::Json::object() : objectOf(provenance)});
}

// The operation id doubles as the result id, which lets getResult and download find a free run in
// the same cache by result id.
ToolOperationReceipt ephemeralReceiptOf(const FreeRunEntry& entry) {
  return ToolOperationReceipt({.operationId = entry.operationId,
                               .resultId = toolResultId(entry.operationId.value()),
                               .revision = 0,
                               .status = ToolOperationStatus::delivered,
                               .artifacts = entry.artifacts,
                               .provenance = entry.provenance});
}

[[noreturn]] void noSuchArtifact(const ToolArtifactId& artifactId) {
  throw kit::StateError("No such artifact: " + artifactId.value());
}

}  // namespace

// The pointer is rethrown so that the catch clauses can sort the error by type. A clause that
// finds no matching kind, code or status leaves without returning and ends at the general code on
// the last line.
std::string personalToolFailureCode(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ToolExecutionFailure& failure) {
    return failure.issues().front().failureCode;
  } catch (const kit::TimeoutError&) {
    return "tool.service.timeout";
  } catch (const kit::http::HttpError& e) {
    const auto kind = e.kind();
    if (kind == kit::http::HttpErrorKind::headTimeout || kind == kit::http::HttpErrorKind::chunkTimeout ||
        kind == kit::http::HttpErrorKind::totalTimeout) {
      return "tool.service.timeout";
    }
  } catch (const kit::backend::BackendError& e) {
    // The message prefix is tested ahead of the codes, so a currency failure keeps its own answer
    // even when its code is also listed below.
    if (e.message().rfind("commerce.currency_", 0) == 0) return "tool.currency.unavailable";
    if (e.code() == "40001") return "tool.draft.revision_conflict";
    if (e.code() == "PGRST202") return "tool.service.configuration_required";
    if (e.code() == "42501") return "tool.capability.access_required";
    if (e.code() == "53300") return "tool.service.busy";
  } catch (const kit::backend::FunctionError& e) {
    const kit::Json& details = e.details();
    // A recognised code in the reply body outranks the HTTP status. A 409 with "tool.input.bad"
    // yields that code, while a 409 with "other.x" falls through to the switch and yields the
    // revision conflict.
    if (details.isObject() && details["code"].isString() && isEdgeFailureCode(details["code"].asString())) {
      return std::string(details["code"].asString());
    }
    switch (e.status()) {
      case 401:
        return "tool.unavailable.session";
      case 403:
        return "tool.capability.access_required";
      case 408:
      case 504:
        return "tool.service.timeout";
      case 409:
        return "tool.draft.revision_conflict";
      case 429:
        return "tool.service.busy";
      default:
        break;
    }
  } catch (...) {
  }
  return "tool.service.unavailable";
}

// Turns an ephemeral reply into a cache entry, or throws without leaving anything behind, since
// the entry is local until it is returned. The reply must repeat the request id as its operation
// id, which ties the files to the run that was asked for.
FreeRunEntry readFreeRunReply(const kit::Json& reply, const std::string& requestId, std::string requestHash) {
  if (!reply.isObject() || reply["storageMode"] != kit::Json("ephemeral") ||
      reply["operationId"] != kit::Json(requestId) || !reply["files"].isArray()) {
    throwToolFailure("tool.capability.artifact_mismatch");
  }
  FreeRunEntry entry{.operationId = toolOperationId(requestId), .requestHash = std::move(requestHash)};
  std::int64_t total = 0;
  // Both sets hold views into the reply's text rather than copies, so they depend on the reply
  // staying alive and unchanged through the loop.
  std::set<std::string_view> names;
  std::set<std::string_view> ids;
  for (const auto& file : reply["files"].elements()) {
    if (!file.isObject()) throw kit::FormatError(std::string(kContext) + ": a file must be an object");
    std::string bytes = kit::base64Decode(textView(file, "bytesBase64"));
    const std::string_view artifactId = textView(file, "artifactId");
    const std::string_view safeFileName = textView(file, "safeFileName");
    const std::string_view mimeType = textView(file, "mimeType");
    total += static_cast<std::int64_t>(bytes.size());
    // Hash and length are computed from the decoded bytes, not read from the reply, so the
    // descriptor describes exactly what is stored.
    ToolArtifactDescriptor descriptor({.artifactId = toolArtifactId(artifactId),
                                       .safeFileName = std::string(safeFileName),
                                       .mimeType = std::string(mimeType),
                                       .sha256 = kit::sha256Hex(std::string_view(bytes)),
                                       .byteLength = static_cast<std::int64_t>(bytes.size())});
    // The limit is inclusive: a total of exactly 33554432 passes. Two files of 20 MiB each fail on
    // the second one, at 40 MiB. insert reports false in second for a repeated file name or
    // artifact id, which also ends the run.
    if (total > kFreeRunByteLimit || !names.insert(safeFileName).second || !ids.insert(artifactId).second) {
      throwToolFailure("tool.capability.artifact_mismatch");
    }
    // Files and artifacts grow in step, so index i means the same file in both lists; download
    // relies on this. The id is read here before the descriptor is moved away on the next line.
    entry.files.emplace_back(descriptor.artifactId(), std::move(bytes));
    entry.artifacts.push_back(std::move(descriptor));
  }
  // The count is judged after the loop, so a reply with no files and one with 17 are refused by
  // the same test.
  if (entry.files.empty() || entry.files.size() > kFreeRunFileLimit) {
    throwToolFailure("tool.capability.artifact_mismatch");
  }
  const kit::Json& provenance = reply["provenance"];
  // Provenance that is missing or not an object becomes an empty object. The storage mode is set
  // afterwards, so the kept provenance is marked ephemeral in either case.
  kit::JsonObjectBuilder kept(provenance.isObject() ? immutableJsonObject(provenance) : kit::Json::object());
  kept.set("storageMode", "ephemeral");
  entry.provenance = kept.build();
  return entry;
}

std::shared_ptr<TalvarisPersonalToolsAdapter> TalvarisPersonalToolsAdapter::create(
    std::shared_ptr<kit::backend::Client> client, std::shared_ptr<ToolSessionPort> sessionPort,
    ToolsByKey tools) {
  // The object has to be owned by a shared_ptr, because its coroutines call shared_from_this to
  // stay alive while suspended, and that throws on an unowned object.
  return std::shared_ptr<TalvarisPersonalToolsAdapter>(
      new TalvarisPersonalToolsAdapter(std::move(client), std::move(sessionPort), std::move(tools)));
}

// One guest id is made per adapter and reused for its free runs. The language chain starts out
// completed, so the first save has nothing to wait for.
TalvarisPersonalToolsAdapter::TalvarisPersonalToolsAdapter(std::shared_ptr<kit::backend::Client> client,
                                                           std::shared_ptr<ToolSessionPort> sessionPort,
                                                           ToolsByKey tools)
    : client_(std::move(client)),
      sessionPort_(std::move(sessionPort)),
      tools_(std::move(tools)),
      guestId_(newOperationRequestId()),
      languageChain_(kit::Future<void>::ready()) {}

// An empty user id is treated as no user, so the session checks below do not accept it as an
// account.
std::optional<std::string> TalvarisPersonalToolsAdapter::clientUserId() const {
  std::optional<kit::backend::User> user = client_->auth().currentUser();
  if (!user || user->id.empty()) return std::nullopt;
  return user->id;
}

// The session port and the backend client must name the same account. A session for "u1" while the
// client holds "u2" is refused, as is a signed-in session with a missing or blank subject. The
// returned snapshot is what checkBound needs after an await.
ToolSessionSnapshot TalvarisPersonalToolsAdapter::requireBound() const {
  const ToolSessionSnapshot s = sessionPort_->current();
  if (s.status != ToolSessionStatus::signedIn || !s.subject || isBlank(*s.subject) ||
      clientUserId() != s.subject) {
    throwToolFailure("tool.unavailable.session");
  }
  return s;
}

// To be called after an await, with the snapshot taken before it: the account may change while a
// call is under way, and the throw keeps the old account's reply from reaching the new one. The
// client's user is compared as well, since it comes from a separate source.
void TalvarisPersonalToolsAdapter::checkBound(const ToolSessionSnapshot& before) const {
  if (sessionPort_->current().fingerprint() != before.fingerprint() || clientUserId() != before.subject) {
    throwToolFailure("tool.unavailable.session_changed");
  }
}

// Accepts a complete guest or a complete member; mixed states, such as a client user without a
// signed-in session, are refused. The cache is emptied on a new fingerprint before that test, so a
// refused session also loses the earlier runs. Since this may clear freeRuns_, a pointer obtained
// from cached beforehand must be looked up again.
ToolSessionSnapshot TalvarisPersonalToolsAdapter::requirePublicBound() {
  const ToolSessionSnapshot s = sessionPort_->current();
  if (cacheFingerprint_ != s.fingerprint()) {
    freeRuns_.clear();
    cacheFingerprint_ = s.fingerprint();
  }
  const std::optional<std::string> user = clientUserId();
  const bool guest = s.status != ToolSessionStatus::signedIn && !user && !s.subject;
  const bool member = s.status == ToolSessionStatus::signedIn && user && s.subject == user;
  if (!guest && !member) throwToolFailure("tool.unavailable.session");
  return s;
}

// The user is passed separately because a guest has none. Clearing the cache here also covers a
// change of client user that leaves the session fingerprint as it was.
void TalvarisPersonalToolsAdapter::checkPublicBound(const ToolSessionSnapshot& before,
                                                    const std::optional<std::string>& user) {
  if (sessionPort_->current().fingerprint() != before.fingerprint() || clientUserId() != user) {
    freeRuns_.clear();
    throwToolFailure("tool.unavailable.session_changed");
  }
}

// The pointer refers into freeRuns_ and is invalid once an entry is added or removed, so it must
// not be carried across an await. The session is not examined here; callers do that through
// requirePublicBound or holdsFreeRun.
const FreeRunEntry* TalvarisPersonalToolsAdapter::cached(std::string_view id) const {
  for (const auto& entry : freeRuns_) {
    if (entry.operationId == id) return &entry;
  }
  return nullptr;
}

// Being const, this cannot drop stale entries as requirePublicBound does, so it compares the
// fingerprint and reports runs of an earlier session as not held.
bool TalvarisPersonalToolsAdapter::holdsFreeRun(std::string_view id) const {
  return cacheFingerprint_ == sessionPort_->current().fingerprint() && cached(id) != nullptr;
}

// Wraps account calls in a fixed order: require a signed-in session, call, check that the session
// is still the same, then require an object reply. Backend errors become tool failures here; other
// exception types pass to the caller unchanged.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::rpc(std::string name, kit::Json params) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  kit::Json reply;
  try {
    reply = co_await client_->rpc(name, params);
  } catch (const kit::backend::BackendError& e) {
    // These three codes are sorted out before the general mapping, which does not know them and
    // would report the service as unavailable.
    if (e.code() == "P1790") throwToolFailure("tool.discount.unavailable");
    if (e.code() == "P1791") throwToolFailure("tool.discount.unsupported");
    if (e.code() == "P1792") throwToolFailure("tool.discount.changed");
    throwToolFailure(personalToolFailureCode(std::current_exception()));
  }
  checkBound(before);
  co_return objectOf(reply);
}

// Guests may ask for the policy, so this uses the public session check instead of rpc, which
// insists on a signed-in account.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::executionPolicy(ToolKey key) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requirePublicBound();
  const std::optional<std::string> user = clientUserId();
  const kit::Json params = paramsOf({{"tool_key_input", key.value()}});
  kit::Json reply = co_await client_->rpc("get_public_tool_execution_policy", params);
  checkPublicBound(before, user);
  co_return objectOf(reply);
}

kit::Future<ToolOperationReceipt> TalvarisPersonalToolsAdapter::start(ToolCapabilityRequest request) {
  auto self = shared_from_this();
  const kit::Json policy = co_await executionPolicy(request.toolKey());
  const kit::Json& mode = policy["accessMode"];
  // Both free modes take the path that works without an account. Any other value, including a
  // missing one, goes on to rpc and therefore needs a signed-in session.
  if (mode == kit::Json("public_free") || mode == kit::Json("account_free")) {
    co_return co_await startFree(std::move(request));
  }
  const kit::Json params = paramsOf({{"tool_key_input", request.toolKey().value()},
                                     {"capability_key_input", request.capabilityId().value()},
                                     {"product_version_input", request.productVersion()},
                                     {"input_schema_id_input", request.inputSchemaId()},
                                     {"input_schema_version_input", request.inputSchemaVersion()},
                                     {"input_input", request.input()},
                                     {"input_hash_input", request.inputHash()},
                                     {"expected_draft_revision_input", request.expectedDraftRevision()},
                                     {"request_id_input", request.requestId()}});
  kit::Json reply = co_await rpc("start_my_tool_operation", params);
  co_return receiptOf(reply, true);
}

kit::Future<ToolOperationReceipt> TalvarisPersonalToolsAdapter::startFree(ToolCapabilityRequest request) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requirePublicBound();
  const std::optional<std::string> user = clientUserId();
  // This hash covers the whole request and decides whether a repeated id means the same run. The
  // inputHash sent further down covers the payload alone, so the two are not interchangeable.
  const std::string hash = toolInputHash(request.toJson());
  // A repeated request id with the same content is answered from memory without another call; the
  // same id with different content is a mismatch. The lookup follows requirePublicBound, which has
  // already dropped runs of another session.
  if (const FreeRunEntry* entry = cached(request.requestId())) {
    if (entry->requestHash != hash) throwToolFailure("tool.capability.artifact_mismatch");
    co_return ephemeralReceiptOf(*entry);
  }
  const kit::Json payload =
      paramsOf({{"capabilityId", request.capabilityId().value()}, {"input", request.input()}});
  const kit::Json envelope = paramsOf({{"apiVersion", 1},
                                       {"operation", "executeFree"},
                                       {"requestId", request.requestId()},
                                       {"expectedRevision", request.expectedDraftRevision()},
                                       {"payload", payload},
                                       {"inputHash", toolInputHash(payload)}});
  kit::backend::FunctionInvokeOptions options;
  options.body = paramsOf({{"toolKey", request.toolKey().value()},
                           {"productVersion", request.productVersion()},
                           {"request", envelope}});
  options.headers.set("x-talvaris-guest-id", guestId_);
  kit::backend::FunctionResponse response = co_await client_->invoke("tool-products", std::move(options));
  // The check comes before the entry is stored, so a reply that arrives after an account change
  // does not enter the new session's cache.
  checkPublicBound(before, user);
  if (response.kind != kit::backend::FunctionBodyKind::json)
    throwToolFailure("tool.capability.artifact_mismatch");
  FreeRunEntry entry = readFreeRunReply(response.json, request.requestId(), hash);
  // A run of the same id that finished meanwhile stays; this one replaces it.
  freeRuns_.erase(std::remove_if(freeRuns_.begin(), freeRuns_.end(),
                                 [&](const FreeRunEntry& e) { return e.operationId == entry.operationId; }),
                  freeRuns_.end());
  while (freeRuns_.size() >= kFreeRunCacheSize) freeRuns_.erase(freeRuns_.begin());
  freeRuns_.push_back(std::move(entry));
  // The local entry has been moved from, so the receipt is built from the stored one.
  co_return ephemeralReceiptOf(freeRuns_.back());
}

// The caller saw the id in the cache, but the session check may have emptied it since. A lookup
// that now finds nothing is therefore reported as a changed session, not as an unknown operation.
kit::Future<ToolOperationReceipt> TalvarisPersonalToolsAdapter::cachedReceipt(ToolOperationId id) {
  const ToolSessionSnapshot before = requirePublicBound();
  const std::optional<std::string> user = clientUserId();
  const FreeRunEntry* entry = cached(id.value());
  if (!entry) throwToolFailure("tool.unavailable.session_changed");
  ToolOperationReceipt receipt = ephemeralReceiptOf(*entry);
  checkPublicBound(before, user);
  co_return receipt;
}

kit::Future<ToolOperationReceipt> TalvarisPersonalToolsAdapter::getOperation(ToolOperationId operationId) {
  auto self = shared_from_this();
  if (cached(operationId.value())) co_return co_await cachedReceipt(operationId);
  const kit::Json params = paramsOf({{"operation_id_input", operationId.value()}});
  kit::Json reply = co_await rpc("get_my_tool_operation", params);
  co_return receiptOf(reply, true);
}

kit::Future<ToolOperationReceipt> TalvarisPersonalToolsAdapter::cancel(ToolOperationId operationId) {
  auto self = shared_from_this();
  // A cached free run is already delivered, so cancelling it returns its receipt and leaves the
  // entry in the cache. Other operations are cancelled by the backend.
  if (cached(operationId.value())) co_return co_await cachedReceipt(operationId);
  const kit::Json params = paramsOf({{"operation_id_input", operationId.value()}});
  kit::Json reply = co_await rpc("cancel_my_tool_operation", params);
  co_return receiptOf(reply, false);
}

kit::Future<ToolCapabilityResult> TalvarisPersonalToolsAdapter::getResult(ToolResultId resultId) {
  auto self = shared_from_this();
  if (const FreeRunEntry* entry = cached(resultId.value())) {
    const ToolSessionSnapshot before = requirePublicBound();
    const std::optional<std::string> user = clientUserId();
    // The first pointer may dangle by now, because requirePublicBound can clear the cache, so the
    // entry is looked up afresh.
    entry = cached(resultId.value());
    if (!entry) throwToolFailure("tool.unavailable.session_changed");
    ToolCapabilityResult result({.isDurable = false,
                                 .resultId = resultId,
                                 .operationId = entry->operationId,
                                 .artifacts = entry->artifacts,
                                 .provenance = entry->provenance});
    checkPublicBound(before, user);
    co_return result;
  }
  const kit::Json params = paramsOf({{"result_id_input", resultId.value()}});
  kit::Json reply = co_await rpc("get_my_tool_result", params);
  // Provenance is mandatory for a durable result: objectOf throws on null, where receiptOf would
  // put in an empty object.
  co_return ToolCapabilityResult(
      {.isDurable = true,
       .resultId = toolResultId(kit::json::requiredText(reply, "resultId", kContext)),
       .operationId = toolOperationId(kit::json::requiredText(reply, "operationId", kContext)),
       .artifacts = artifactsOf(reply),
       .provenance = objectOf(reply["provenance"])});
}

kit::Future<ToolExportFile> TalvarisPersonalToolsAdapter::download(ToolResultId resultId,
                                                                   ToolArtifactId artifactId) {
  auto self = shared_from_this();
  if (cached(resultId.value())) {
    const ToolSessionSnapshot before = requirePublicBound();
    const std::optional<std::string> user = clientUserId();
    const FreeRunEntry* entry = cached(resultId.value());
    if (!entry) throwToolFailure("tool.unavailable.session_changed");
    const ToolArtifactDescriptor* descriptor = nullptr;
    const std::string* bytes = nullptr;
    // The scan goes on after a match so that a second file with the same id is refused rather than
    // the first being picked. The same index reads the bytes and their descriptor.
    for (std::size_t i = 0; i < entry->files.size(); ++i) {
      if (entry->files[i].first != artifactId) continue;
      if (bytes) noSuchArtifact(artifactId);
      bytes = &entry->files[i].second;
      descriptor = &entry->artifacts[i];
    }
    if (!bytes) noSuchArtifact(artifactId);
    // The bytes are copied, so the returned file outlives the cache entry.
    ToolExportFile file(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), descriptor->mimeType(),
                        descriptor->safeFileName());
    checkPublicBound(before, user);
    co_return file;
  }
  // Taken before the lookup so that one snapshot spans both the descriptor call and the file call.
  // rpc checks just its own call and would miss a change between the two.
  const ToolSessionSnapshot before = requireBound();
  const kit::Json params = paramsOf({{"result_id_input", resultId.value()}});
  kit::Json reply = co_await rpc("get_my_tool_result", params);
  std::optional<ToolArtifactDescriptor> descriptor;
  // Exactly one artifact of the result must carry the requested id; none or two give the same
  // error, before any file is requested.
  for (auto& candidate : artifactsOf(reply)) {
    if (candidate.artifactId() != artifactId) continue;
    if (descriptor) noSuchArtifact(artifactId);
    descriptor = std::move(candidate);
  }
  if (!descriptor) noSuchArtifact(artifactId);
  kit::backend::FunctionInvokeOptions options;
  options.body =
      paramsOf({{"action", "download"}, {"resultId", resultId.value()}, {"artifactId", artifactId.value()}});
  kit::backend::FunctionResponse response =
      co_await client_->invoke("personal-tool-results", std::move(options));
  checkBound(before);
  // The bytes must match the length and hash in the descriptor fetched just before, so a truncated
  // or altered file is not handed out.
  if (response.kind != kit::backend::FunctionBodyKind::bytes ||
      static_cast<std::int64_t>(response.body.size()) != descriptor->byteLength() ||
      kit::sha256Hex(std::string_view(response.body)) != descriptor->sha256()) {
    throwToolFailure("tool.capability.artifact_mismatch");
  }
  co_return ToolExportFile(std::vector<std::uint8_t>(response.body.begin(), response.body.end()),
                           descriptor->mimeType(), descriptor->safeFileName());
}

kit::Future<std::optional<ToolResultId>> TalvarisPersonalToolsAdapter::durableHistoryResult(
    ToolRunResult result) {
  auto self = shared_from_this();
  const kit::Json& id = result.payload()["resultId"];
  // An empty return tells archiveFiles that the files still have to be uploaded. That is the case
  // when the payload names no result, or names a free run that exists only in memory. Any other id
  // must be confirmed by the backend or the call throws.
  if (!id.isString()) co_return std::nullopt;
  const std::string resultId(id.asString());
  if (holdsFreeRun(resultId)) co_return std::nullopt;
  // A result id that could name no durable result is not sent.
  if (!isToolUuid(resultId)) throwToolFailure("tool.effect.archive_failed");
  const kit::Json params = paramsOf({{"result_id_input", resultId}});
  kit::Json reply = co_await rpc("get_my_tool_result", params);
  // The stored result must agree on id, tool and operation. The string test on operationId matters
  // because two missing values would otherwise compare as equal.
  if (reply["resultId"] != kit::Json(resultId) || reply["toolKey"] != kit::Json(result.toolKey().value()) ||
      !result.payload()["operationId"].isString() ||
      reply["operationId"] != result.payload()["operationId"]) {
    throwToolFailure("tool.effect.archive_failed");
  }
  co_return toolResultId(resultId);
}

kit::Future<ToolResultId> TalvarisPersonalToolsAdapter::archiveFiles(ToolRunResult result,
                                                                     std::shared_ptr<const TalvarisTool> tool,
                                                                     std::string requestId,
                                                                     std::string inputHash) {
  auto self = shared_from_this();
  // A result that already exists in the backend is reused by its id, so nothing is uploaded a
  // second time.
  std::optional<ToolResultId> durable = co_await durableHistoryResult(result);
  if (durable) co_return *durable;
  kit::JsonArrayBuilder files;
  std::size_t index = 0;
  for (const auto& file : tool->createExportFiles(result)) {
    // Artifact ids come from the position in the export, giving archive_0, archive_1 and so on, so
    // they are unique within one upload.
    files.push(paramsOf({{"artifactId", "archive_" + std::to_string(index++)},
                         {"safeFileName", file.safeFileName()},
                         {"mimeType", file.mimeType()},
                         {"bytesBase64", kit::base64Encode(std::span<const std::uint8_t>(file.bytes()))}}));
  }
  kit::JsonObjectBuilder body;
  body.set("action", "archive");
  body.set("requestId", requestId);
  body.set("toolKey", result.toolKey().value());
  body.set("productVersion", result.productVersion());
  body.set("inputHash", inputHash);
  if (result.payload()["protectedResourceRef"].isObject()) {
    body.set("protectedResourceRef", result.payload()["protectedResourceRef"]);
  }
  body.set("files", files.build());
  kit::backend::FunctionInvokeOptions options;
  options.body = body.build();
  // The session is not checked again here; archiveInBound does that once the upload has finished.
  kit::backend::FunctionResponse response =
      co_await client_->invoke("personal-tool-results", std::move(options));
  const kit::Json& id = response.json["resultId"];
  // A blank or malformed id is no receipt of the kept result.
  if (response.kind != kit::backend::FunctionBodyKind::json || !id.isString() || !isToolUuid(id.asString())) {
    throwToolFailure("tool.effect.archive_failed");
  }
  co_return toolResultId(id.asString());
}

kit::Future<ToolResultId> TalvarisPersonalToolsAdapter::archive(const std::string& requestId,
                                                                const ToolRunResult& result) {
  // The arguments are passed on by value so that the coroutine owns copies; references could
  // dangle once the caller has moved on while it is suspended.
  return archiveInBound(requestId, result);
}

// Keeps one write record per tool and uses it to join repeated or simultaneous calls for the same
// result into one upload. A record goes from no upload, to pending, to a known result id, and
// falls back to no upload on failure.
kit::Future<ToolResultId> TalvarisPersonalToolsAdapter::archiveInBound(std::string requestId,
                                                                       ToolRunResult result) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  auto found = tools_.find(result.toolKey());
  const std::shared_ptr<const TalvarisTool> tool = found == tools_.end() ? nullptr : found->second;
  // The null test stands first because the later conditions use the tool. The result must come
  // from the same product version, pass that tool's output validation and be exportable.
  if (!tool || tool->manifest().productVersion() != result.productVersion() ||
      !tool->validateOutput(result.payload()).isValid() || !tool->canExportResult(result)) {
    throwToolFailure("tool.effect.archive_failed");
  }
  const std::string fingerprint = sessionPort_->current().fingerprint();
  const std::string hash = toolInputHash(result.toJson());
  auto it = historyWrites_.find(result.toolKey());
  // A record is reused only for the same run, session and content; otherwise it is replaced. On
  // reuse the first request id is kept and the newly passed one is ignored, so a retry after a
  // failure repeats the same request id.
  if (it == historyWrites_.end() || it->second.runId != result.runId() ||
      it->second.fingerprint != fingerprint || it->second.inputHash != hash) {
    historyWrites_.insert_or_assign(result.toolKey(), HistoryWrite{.runId = result.runId(),
                                                                   .fingerprint = fingerprint,
                                                                   .requestId = requestId,
                                                                   .inputHash = hash,
                                                                   .pending = std::nullopt,
                                                                   .upload = 0,
                                                                   .resultId = std::nullopt});
    it = historyWrites_.find(result.toolKey());
  }
  if (it->second.resultId) {
    ToolResultId id = *it->second.resultId;
    checkBound(before);
    co_return id;
  }
  // A second call arriving during an upload skips this and waits on the same future. The number
  // marks which upload the record belongs to.
  if (!it->second.pending) {
    it->second.pending = archiveFiles(result, tool, it->second.requestId, it->second.inputHash);
    it->second.upload = ++nextUpload_;
  }
  // Future, number and key are copied because the record may be replaced by another run while this
  // call is suspended.
  const kit::Future<ToolResultId> upload = *it->second.pending;
  const std::uint64_t uploadNumber = it->second.upload;
  const ToolKey key = result.toolKey();
  // Looks the record up again and touches it only if it still belongs to this upload. If upload 1
  // is running when another run of the tool starts upload 2, the end of upload 1 finds number 2
  // and leaves that pending future alone.
  auto clearIfSame = [this, key, uploadNumber] {
    auto write = historyWrites_.find(key);
    if (write != historyWrites_.end() && write->second.upload == uploadNumber) write->second.pending.reset();
    return write;
  };
  std::optional<ToolResultId> uploaded;
  try {
    uploaded = co_await upload;
  } catch (...) {
    // Clearing the pending future lets the next call start a fresh upload; left in place, it would
    // hand the same failure to later callers.
    clearIfSame();
    throw;
  }
  const ToolResultId id = std::move(*uploaded);
  auto write = clearIfSame();
  // The id is recorded before the session check, so a finished upload is remembered even if this
  // caller is then told that the session changed. The record's fingerprint keeps it from being
  // used under another session.
  if (write != historyWrites_.end() && write->second.upload == uploadNumber) write->second.resultId = id;
  checkBound(before);
  co_return id;
}

// Finds the id of a result without starting an upload: first a finished write, then one in
// progress, and finally the backend through durableHistoryResult. An empty return means no durable
// result is known.
kit::Future<std::optional<ToolResultId>> TalvarisPersonalToolsAdapter::archivedResultId(
    ToolRunResult result) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  auto it = historyWrites_.find(result.toolKey());
  // The record is matched by run and session but not by content hash, unlike in archiveInBound.
  if (it != historyWrites_.end() && it->second.runId == result.runId() &&
      it->second.fingerprint == sessionPort_->current().fingerprint()) {
    if (it->second.resultId) co_return it->second.resultId;
    if (it->second.pending) {
      const kit::Future<ToolResultId> upload = *it->second.pending;
      ToolResultId id = co_await upload;
      checkBound(before);
      co_return id;
    }
  }
  std::optional<ToolResultId> durable = co_await durableHistoryResult(std::move(result));
  checkBound(before);
  co_return durable;
}

kit::Future<std::string> TalvarisPersonalToolsAdapter::myUiLanguage() {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  kit::backend::QueryResult rows = co_await client_->from("user_preferences")
                                       .select("language_code")
                                       .eq("profile_id", *before.subject)
                                       .maybeSingle()
                                       .execute();
  checkBound(before);
  // No row, a code that is not text and a language that normalizeUiLanguage does not accept all
  // lead to "en".
  const kit::Json& code = rows.data.isObject() ? rows.data["language_code"] : kit::Json();
  if (!code.isString()) co_return std::string("en");
  co_return normalizeUiLanguage(code.asString()).value_or("en");
}

kit::Future<void> TalvarisPersonalToolsAdapter::saveMyUiLanguage(std::string code) {
  // This is not a coroutine, so an unsupported code throws straight from the call and does not
  // join the chain.
  const std::optional<std::string> language = normalizeUiLanguage(code);
  if (!language) throw kit::ArgumentError("Unsupported UI language");
  // The session is captured at the time of the call, not when the turn comes, so that the queued
  // save can tell whether the account changed while it waited.
  kit::Future<void> turn = saveLanguageInTurn(languageChain_, *language, sessionPort_->current());
  // The chain ignores failures, so a failed save does not block the next one.
  kit::Completer<void> settled;
  // Completion is signalled for success and failure alike, while the caller still sees the real
  // outcome through the returned turn.
  turn.onComplete([settled](const kit::Future<void>&) { settled.complete(); });
  languageChain_ = settled.future();
  return turn;
}

kit::Future<void> TalvarisPersonalToolsAdapter::saveLanguageInTurn(kit::Future<void> previous,
                                                                   std::string language,
                                                                   ToolSessionSnapshot taken) {
  auto self = shared_from_this();
  // Waiting for the previous save keeps writes in call order: of two quick changes, the later one
  // is written last and remains.
  co_await previous;
  // A choice queued under one session is dropped here, before the write, if another session has
  // taken over; it would otherwise be stored in the new account's row.
  if (sessionPort_->current().fingerprint() != taken.fingerprint()) {
    throwToolFailure("tool.unavailable.session_changed");
  }
  const ToolSessionSnapshot before = requireBound();
  kit::backend::UpsertOptions options;
  // The conflict column makes a repeated save update the profile's existing row instead of adding
  // another.
  options.onConflict = "profile_id";
  const kit::Json row = paramsOf({{"profile_id", *before.subject}, {"language_code", language}});
  (void)co_await client_->from("user_preferences").upsert(row, options).execute();
  // The write has already been carried out at this point, so a failure here tells the caller of
  // the session change but does not undo the saved language.
  checkBound(before);
}

}  // namespace talvaris
