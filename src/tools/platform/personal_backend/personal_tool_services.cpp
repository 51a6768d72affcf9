// The personal tools adapter's host services: the contract tool's party cards, a tool's personal result
// history and a tool's engine behind "tool-products".
#include <algorithm>
#include <set>

#include "kit/async/cancellation.h"
#include "kit/async/timer.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/tools/platform/personal_backend/json_params.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_session_port.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {

// Serves the requests of three external services, each a small ToolExternalServicePort that
// forwards to one coroutine of the shared adapter through PersonalToolServiceAccess. The identity
// and domain coroutines turn the JSON request into a backend call, while the history one answers
// from the session, the adapter's history or a stored file, depending on the operation. They share
// the adapter's session state: each takes a snapshot before the work, waits, then tests for
// cancellation and compares the session again before it returns a reply. A result fetched for one
// session is therefore not handed to the next. Refusals leave as tool failure codes, a cancelled
// run as ToolExecutionCancelled, and some malformed data as kit::FormatError.
class PersonalToolServiceAccess {
 public:
  static kit::Future<kit::Json> identity(TalvarisPersonalToolsAdapter& adapter, const kit::Json& request,
                                         const ToolRunContext& context) {
    return adapter.invokeIdentity(request, context);
  }
  static kit::Future<kit::Json> history(TalvarisPersonalToolsAdapter& adapter, const ToolKey& key,
                                        const std::shared_ptr<ToolExportPort>& exportPort,
                                        const kit::Json& request, const ToolRunContext& context) {
    return adapter.invokeHistory(key, exportPort, request, context);
  }
  static kit::Future<kit::Json> domain(TalvarisPersonalToolsAdapter& adapter, const ToolKey& key,
                                       const std::optional<std::string>& version, const kit::Json& request,
                                       const ToolRunContext& context) {
    return adapter.invokeDomain(key, version, request, context);
  }
};

namespace {

// Row count at which a history page is taken as full, so that the list operation offers a cursor
// for the next one.
constexpr std::size_t kHistoryPageRows = 50;
// Largest byteLength, 4 * 1024 * 1024, that a specification may declare and still be downloaded; a
// value equal to the limit passes.
constexpr std::int64_t kSpecificationLimit = 4194304;
// Interval at which a running domain call looks at the run's cancellation flag, so an abort can
// lag the flag by about this long.
constexpr auto kAbortPoll = std::chrono::milliseconds(100);

// A context without a cancellation token counts as never cancelled.
bool cancelled(const ToolRunContext& context) {
  return context.cancellation != nullptr && context.cancellation->isCancelled();
}

// Raises its own exception type, so callers can tell a cancelled run from a tool failure. It is
// called again after waits because the flag may be set while a coroutine is suspended.
void throwIfCancelled(const ToolRunContext& context) {
  if (cancelled(context)) throw ToolExecutionCancelled();
}

// Whether every key of the object is one of `allowed`.
bool keysWithin(const kit::Json& request, std::initializer_list<std::string_view> allowed) {
  // Only stray keys are caught: an empty object passes, and so does a request that lacks one of
  // the allowed keys. Callers that need a value must test it themselves.
  return std::all_of(request.members().begin(), request.members().end(), [&](const kit::JsonMember& member) {
    return std::find(allowed.begin(), allowed.end(), member.key) != allowed.end();
  });
}

// ^[a-z][a-z0-9_.]{0,127}$
bool isEngineCode(std::string_view text) {
  // The size bound of 128 is the first letter plus up to 127 further characters. "quote.limit_2"
  // passes, while "2quote", "Quote" and "quote limit" do not. The empty test must come first
  // because text[0] is read after it.
  if (text.empty() || text.size() > 128 || text[0] < 'a' || text[0] > 'z') return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  });
}

// An operation that is not a string becomes the empty text, which matches no branch in the callers
// and so ends in their refusal of unknown operations.
std::string operationOf(const kit::Json& request) {
  const kit::Json& operation = request["operation"];
  return operation.isString() ? std::string(operation.asString()) : std::string();
}

// A run result as a tool hands it back for keeping; a member of the wrong type is a kit::FormatError.
ToolRunResult runResultOf(const kit::Json& result, const ToolKey& key) {
  // One message serves every malformed member, so the error does not say which of them was wrong.
  constexpr const char* what = "Malformed retain request";
  const auto text = [&](const kit::Json& value) {
    if (!value.isString()) throw kit::FormatError(what);
    return std::string(value.asString());
  };
  // Tests the kind before asInt, so a number held as text is refused and not converted.
  const auto integer = [&](const kit::Json& value) {
    if (value.kind() != kit::Json::Kind::integer) throw kit::FormatError(what);
    return value.asInt();
  };
  const kit::Json& input = result["inputSchema"];
  const kit::Json& output = result["outputSchema"];
  if (!input.isObject() || !output.isObject() || !result["payload"].isObject()) throw kit::FormatError(what);
  // The contract version has to be an integer, but its value is neither compared nor carried into
  // the run result.
  integer(result["contractVersion"]);
  // The tool key comes from the caller and not from the JSON; the retain operation has already
  // compared the two before it gets here.
  return ToolRunResult({.toolKey = key,
                        .productVersion = text(result["productVersion"]),
                        .inputSchemaId = text(input["id"]),
                        .inputSchemaVersion = integer(input["version"]),
                        .outputSchemaId = text(output["id"]),
                        .outputSchemaVersion = integer(output["version"]),
                        .runId = text(result["runId"]),
                        .payload = result["payload"]});
}

// Holds shared ownership of the adapter, so the reference passed on in invoke stays valid for as
// long as the service exists.
class PersonalIdentityService final : public ToolExternalServicePort {
 public:
  explicit PersonalIdentityService(std::shared_ptr<TalvarisPersonalToolsAdapter> adapter)
      : adapter_(std::move(adapter)) {}
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override {
    return PersonalToolServiceAccess::identity(*adapter_, request, context);
  }

 private:
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter_;
};

// Tool key and export port are fixed when the service is built. A request cannot name another
// tool's history, since the key used for filtering never comes from its operation arguments.
class PersonalResultHistory final : public ToolExternalServicePort {
 public:
  PersonalResultHistory(std::shared_ptr<TalvarisPersonalToolsAdapter> adapter, ToolKey key,
                        std::shared_ptr<ToolExportPort> exportPort)
      : adapter_(std::move(adapter)), key_(std::move(key)), exportPort_(std::move(exportPort)) {}
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override {
    return PersonalToolServiceAccess::history(*adapter_, key_, exportPort_, request, context);
  }

 private:
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter_;
  ToolKey key_;
  std::shared_ptr<ToolExportPort> exportPort_;
};

// Binds one tool key and, optionally, one product version; without a version the adapter looks one
// up on each call.
class PersonalDomainService final : public ToolExternalServicePort {
 public:
  PersonalDomainService(std::shared_ptr<TalvarisPersonalToolsAdapter> adapter, ToolKey key,
                        std::optional<std::string> version)
      : adapter_(std::move(adapter)), key_(std::move(key)), version_(std::move(version)) {}
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override {
    return PersonalToolServiceAccess::domain(*adapter_, key_, version_, request, context);
  }

 private:
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter_;
  ToolKey key_;
  std::optional<std::string> version_;
};

}  // namespace

// Like the two factories below, this relies on shared_from_this, so the adapter must already be
// owned by a shared_ptr when it is called.
std::shared_ptr<ToolExternalServicePort> TalvarisPersonalToolsAdapter::identityDirectoryService() {
  return std::make_shared<PersonalIdentityService>(shared_from_this());
}

std::shared_ptr<ToolExternalServicePort> TalvarisPersonalToolsAdapter::resultHistoryService(
    ToolKey toolKey, std::shared_ptr<ToolExportPort> exportPort) {
  return std::make_shared<PersonalResultHistory>(shared_from_this(), std::move(toolKey),
                                                 std::move(exportPort));
}

std::shared_ptr<ToolExternalServicePort> TalvarisPersonalToolsAdapter::domainService(
    ToolKey toolKey, std::optional<std::string> productVersion) {
  return std::make_shared<PersonalDomainService>(shared_from_this(), std::move(toolKey),
                                                 std::move(productVersion));
}

// Translates "find" and "capture" into backend procedures. Request and context are taken by value
// so that the coroutine owns them across its suspension; the caller passes references that may end
// sooner.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::invokeIdentity(kit::Json request,
                                                                    ToolRunContext context) {
  // Keeps the adapter alive while the coroutine is suspended, even if the service that started it
  // is released meanwhile.
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  throwIfCancelled(context);
  // The directory is served only while the contract tool is among the adapter's tools; otherwise
  // no call is made.
  if (!tools_.contains(ToolKey("contracts_b2b"))) throwToolFailure("contracts.identity_unavailable");
  const std::string operation = operationOf(request);
  std::string rpcName;
  kit::Json params;
  if (operation == "find" && keysWithin(request, {"operation", "query", "afterId"})) {
    rpcName = "find_my_tool_party_imports";
    params = paramsOf({{"query_input", request["query"]}, {"after_id_input", request["afterId"]}});
  } else if (operation == "capture" && keysWithin(request, {"operation", "partyId", "revision"})) {
    // A capture sends the revision the caller expects along with the run's request id. A request
    // with any further key falls through to the refusal below, as an unknown operation does.
    rpcName = "capture_my_tool_party_snapshot";
    params = paramsOf({{"party_id_input", request["partyId"]},
                       {"expected_revision_input", request["revision"]},
                       {"request_id_input", context.requestId}});
  } else {
    throwToolFailure("contracts.identity_unavailable");
  }
  kit::Json reply;
  try {
    reply = co_await client_->rpc(rpcName, params);
  } catch (const kit::backend::BackendError& e) {
    // Code "40001" is reported as a changed identity, and every other BackendError as an
    // unavailable service. Exceptions of other types are not caught here.
    throwToolFailure(e.code() == "40001" ? "contracts.identity_changed" : "contracts.identity_unavailable");
  }
  if (!reply.isObject()) throw kit::FormatError("personal tools reply: expected a JSON object");
  reply = immutableJsonObject(reply);
  // Both tests follow the wait: a reply that arrives after the run was cancelled is dropped, and
  // checkBound compares the session with the snapshot taken before the call.
  throwIfCancelled(context);
  checkBound(before);
  co_return reply;
}

// Wraps the history operations in session checks. "status" is answered here without waiting on the
// backend, and everything else goes to invokeHistoryBound under the stricter requireBound.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::invokeHistory(ToolKey toolKey,
                                                                   std::shared_ptr<ToolExportPort> exportPort,
                                                                   kit::Json request,
                                                                   ToolRunContext context) {
  auto self = shared_from_this();
  // The fingerprint taken at the start is the yardstick for the whole request; it is also passed
  // down, so that the inner coroutine measures against the same session.
  const std::string fingerprint = sessionPort_->current().fingerprint();
  // Reads context by reference, so it must not be called once context has been moved into
  // invokeHistoryBound; checkBound makes the last comparison there.
  const auto check = [&] {
    throwIfCancelled(context);
    if (sessionPort_->current().fingerprint() != fingerprint)
      throwToolFailure("tool.unavailable.session_changed");
  };
  check();
  if (operationOf(request) == "status") {
    const ToolSessionSnapshot before = requirePublicBound();
    const std::optional<std::string> user = clientUserId();
    check();
    const kit::Json reply{{"signedIn", before.status == ToolSessionStatus::signedIn}};
    checkPublicBound(before, user);
    co_return reply;
  }
  const ToolSessionSnapshot before = requireBound();
  kit::Json reply = co_await invokeHistoryBound(std::move(toolKey), std::move(exportPort), std::move(request),
                                                std::move(context), fingerprint);
  checkBound(before);
  co_return reply;
}

// Carries out list, retain, get and download. The fingerprint comes from the caller instead of
// being read afresh, which would accept a session change that happened in between.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::invokeHistoryBound(
    ToolKey toolKey, std::shared_ptr<ToolExportPort> exportPort, kit::Json request, ToolRunContext context,
    std::string fingerprint) {
  auto self = shared_from_this();
  // Called after each wait, before the result of that wait is used or returned.
  const auto check = [&] {
    throwIfCancelled(context);
    if (sessionPort_->current().fingerprint() != fingerprint)
      throwToolFailure("tool.unavailable.session_changed");
  };
  check();
  const std::string operation = operationOf(request);

  if (operation == "list") {
    const kit::Json& beforeId = request["beforeId"];
    if (!keysWithin(request, {"operation", "beforeId"}) || !(beforeId.isNull() || beforeId.isString()))
      throwToolFailure("tool.capability.invalid_request");
    // The cursor names a result of the history: a blank one names none.
    std::optional<ToolResultId> cursor;
    if (beforeId.isString()) {
      cursor = ToolResultId::from(beforeId.asString());
      if (!cursor) throwToolFailure("tool.capability.invalid_request");
    }
    // The page is read for the history as a whole and narrowed to this tool only afterwards.
    const std::vector<kit::Json> rows = co_await history(cursor);
    check();
    kit::JsonArrayBuilder items;
    for (const kit::Json& row : rows) {
      // Rows of other tools, or with a key that is not text, are skipped, so a page can hold fewer
      // items than rows, or none.
      if (!(row["toolKey"].isString() && row["toolKey"].asString() == toolKey.value())) continue;
      const kit::Json& manifest = row["manifest"];
      // A manifest object without an artifacts array gives the item an empty list, so readers of
      // an item need no special case.
      const kit::Json& artifacts = manifest.isObject() ? manifest["artifacts"] : manifest;
      items.push(paramsOf({{"resultId", row["resultId"]},
                           {"productVersion", row["productVersion"]},
                           {"createdAt", row["createdAt"]},
                           {"revoked", row["revoked"]},
                           {"artifacts", artifacts.isArray() ? artifacts : kit::Json::array()}}));
    }
    kit::Json next;
    // The cursor depends on the unfiltered rows. With 50 rows of which 3 belong to this tool, the
    // reply has 3 items and the id of the 50th row as cursor; taking the last item instead would
    // read some rows again, and an empty page would stop the listing early. With 49 rows no cursor
    // is set.
    if (rows.size() >= kHistoryPageRows) next = rows.back()["resultId"];
    co_return paramsOf({{"items", items.build()}, {"nextCursor", next}});
  }

  if (operation == "retain") {
    const kit::Json& result = request["result"];
    const kit::Json& requestId = request["requestId"];
    // The operation is already known to be present, so with a result and a request id a count of 3
    // leaves no room for any other member.
    if (request.members().size() != 3 || !result.isObject() || !requestId.isString())
      throwToolFailure("tool.effect.archive_failed");
    // A tool may only keep results that carry its own key.
    if (!(result["toolKey"].isString() && result["toolKey"].asString() == toolKey.value()))
      throwToolFailure("tool.effect.archive_failed");
    const ToolRunResult runResult = runResultOf(result, toolKey);
    const kit::Json& resultId = runResult.payload()["resultId"];
    if (!resultId.isString()) throwToolFailure("tool.effect.archive_failed");
    // Copied into a string of its own, since the id is used in the call, the comparison and the
    // reply.
    const std::string id(resultId.asString());
    check();
    // An id that holdsFreeRun does not confirm is never archived from here. It is looked up among
    // the stored results instead, and succeeds only if it is already kept there.
    if (!holdsFreeRun(id)) {
      kit::Json params = paramsOf({{"result_id_input", id}});
      const kit::Json held = co_await rpc("get_my_tool_result", std::move(params));
      check();
      // Tool and operation must both match for the stored result to count as the same one. The
      // isString test keeps two missing operation ids from comparing equal.
      if (held["toolKey"] == kit::Json(toolKey.value()) && held["operationId"].isString() &&
          held["operationId"] == runResult.payload()["operationId"]) {
        co_return paramsOf({{"resultId", id}, {"state", "saved"}, {"alreadyDurable", true}});
      }
      throwToolFailure("tool.effect.archive_failed");
    }
    check();
    // The id returned to the tool is the one archive gives back, which is not assumed to equal the
    // resultId in the payload.
    const ToolResultId historyId = co_await archive(std::string(requestId.asString()), runResult);
    check();
    co_return paramsOf({{"resultId", historyId.value()}, {"state", "saved"}, {"alreadyDurable", false}});
  }

  if (operation == "get" || operation == "download") {
    // Both operations load the stored result first and share its checks. "get" then returns the
    // parsed specification, while "download" passes one named artifact to the export port.
    const bool isGet = operation == "get";
    const kit::Json& resultId = request["resultId"];
    const bool keysAllowed = isGet ? keysWithin(request, {"operation", "resultId"})
                                   : keysWithin(request, {"operation", "resultId", "artifactId"});
    // A result id that could name no result is not sent.
    if (!resultId.isString() || !keysAllowed || !isToolUuid(resultId.asString()))
      throwToolFailure("tool.capability.invalid_request");
    const ToolResultId id = toolResultId(resultId.asString());
    const kit::Json& artifactId = request["artifactId"];
    // Nothing to save into, or nothing named to save: no call.
    if (!isGet && (exportPort == nullptr || !artifactId.isString()))
      throwToolFailure("tool.capability.unavailable");
    kit::Json params = paramsOf({{"result_id_input", id.value()}});
    const kit::Json reply = co_await rpc("get_my_tool_result", std::move(params));
    check();
    // A result that belongs to another tool is refused with the same code as an artifact that is
    // not listed.
    if (reply["toolKey"] != kit::Json(toolKey.value())) throwToolFailure("tool.capability.unavailable");
    const kit::Json& artifacts = reply["artifacts"];
    // Every entry has to be an object before the loops below read members from it.
    if (!artifacts.isArray() || !std::all_of(artifacts.elements().begin(), artifacts.elements().end(),
                                             [](const kit::Json& a) { return a.isObject(); })) {
      throwToolFailure("tool.capability.artifact_mismatch");
    }
    if (isGet) {
      const kit::Json* specification = nullptr;
      // Counts matches instead of stopping at the first, so that two files named
      // specification.json are refused and not chosen between.
      int found = 0;
      for (const kit::Json& artifact : artifacts.elements()) {
        if (artifact["safeFileName"] == kit::Json("specification.json") &&
            artifact["mimeType"] == kit::Json("application/json")) {
          specification = &artifact;
          ++found;
        }
      }
      // The count must be tested first: with no match, specification is still null and the later
      // conditions would dereference it. The declared length is tested before the download, so a
      // file listed as too large is not fetched.
      if (found != 1 || (*specification)["byteLength"].kind() != kit::Json::Kind::integer ||
          (*specification)["byteLength"].asInt() > kSpecificationLimit ||
          !(*specification)["artifactId"].isString()) {
        throwToolFailure("tool.capability.artifact_mismatch");
      }
      const ToolExportFile file =
          co_await download(id, toolArtifactId((*specification)["artifactId"].asString()));
      check();
      const std::string text(file.bytes().begin(), file.bytes().end());
      // The file must parse and be a JSON object; a valid array or number is refused as a mismatch
      // too.
      std::optional<kit::Json> parsed = kit::json::tryParse(text);
      if (!parsed || !parsed->isObject()) throwToolFailure("tool.capability.artifact_mismatch");
      co_return paramsOf({{"resultId", reply["resultId"]},
                          {"productVersion", reply["productVersion"]},
                          {"specification", immutableJsonObject(*parsed)}});
    }
    // The artifact must be listed in this very result, so an id taken from a different one is
    // refused before anything is downloaded.
    const bool known = std::any_of(artifacts.elements().begin(), artifacts.elements().end(),
                                   [&](const kit::Json& a) { return a["artifactId"] == artifactId; });
    if (!known) throwToolFailure("tool.capability.unavailable");
    const ToolExportFile file = co_await download(id, toolArtifactId(artifactId.asString()));
    check();
    // The session is checked just before this step, so a file fetched under an earlier session is
    // not handed to the export port.
    co_await exportPort->save(file);
    check();
    // A view without a copy; file stays alive in the coroutine, so the hash covers the same bytes
    // that were given to save.
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size());
    co_return paramsOf({{"safeFileName", file.safeFileName()}, {"sha256", kit::sha256Hex(bytes)}});
  }

  throwToolFailure("tool.capability.invalid_request");
}

// Sends the tool's request to its engine and returns the reply object whole, including its "ok"
// member. It uses the public session checks and compares the client's user id as well.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::invokeDomain(ToolKey toolKey,
                                                                  std::optional<std::string> productVersion,
                                                                  kit::Json request, ToolRunContext context) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requirePublicBound();
  const std::optional<std::string> user = clientUserId();
  throwIfCancelled(context);
  kit::Json version;
  // The version bound to the service wins over the manifest's: bound to "1.4" with "1.5" in the
  // manifest, it sends "1.4". If neither exists, the value keeps its default.
  if (productVersion) {
    version = kit::Json(*productVersion);
  } else if (auto tool = tools_.find(toolKey); tool != tools_.end()) {
    version = kit::Json(tool->second->manifest().productVersion());
  }
  // The run's token is a flag; the call is aborted at the first poll that finds it set.
  kit::CancellationSource abort;
  // The callback holds its own copy of the token and does nothing when there is none.
  kit::Timer poll = kit::Timer::periodic(kAbortPoll, [&abort, token = context.cancellation] {
    if (token != nullptr && token->isCancelled()) abort.cancel();
  });
  kit::backend::FunctionInvokeOptions options;
  options.body = paramsOf({{"toolKey", toolKey.value()}, {"productVersion", version}, {"request", request}});
  options.headers.set("x-talvaris-guest-id", guestId_);
  options.cancellation = abort.token();
  kit::backend::FunctionResponse response;
  try {
    response = co_await client_->invoke("tool-products", std::move(options));
  } catch (const ToolExecutionFailure&) {
    throw;
  } catch (...) {
    poll.cancel();
    // A call ended by the run's cancellation is a cancelled run, not a service failure.
    throwIfCancelled(context);
    throwToolFailure(personalToolFailureCode(std::current_exception()));
  }
  poll.cancel();
  // The flag may have been set after the last poll, when the call still completed normally, so it
  // is tested once more before the reply is used.
  throwIfCancelled(context);
  checkPublicBound(before, user);
  // A reply of the wrong shape goes through the same code mapping as a failed call, by way of a
  // FormatError made for that purpose.
  if (response.kind != kit::backend::FunctionBodyKind::json || !response.json.isObject())
    throwToolFailure(
        personalToolFailureCode(std::make_exception_ptr(kit::FormatError("tool-products reply"))));
  const kit::Json& ok = response.json["ok"];
  // Only an explicit false counts as a failure; a reply with no boolean "ok" is returned as a
  // success.
  if (ok.isBool() && !ok.asBool()) {
    const kit::Json& code = response.json["code"];
    // The engine's code is passed on only in the accepted form: "quote.limit_reached" is kept,
    // while "Limit reached!" or a missing code becomes "tool.run.failed".
    throwToolFailure(code.isString() && isEngineCode(code.asString()) ? std::string(code.asString())
                                                                      : "tool.run.failed");
  }
  co_return immutableJsonObject(response.json);
}

}  // namespace talvaris
