// The tools area: each tool's execution policy, the signed-in person's tool operations and results, a free
// run of a free tool and the personal result history's files, for the demo tools, the sheet designer's
// part runs ("sheet.generate": a durable result whose provenance reports the part's sheet and geometry
// documents, with its files, sheet_engine.h) and engine (previews and STEP imports, guests too) and
// the contract creator's "contracts.generate" (a form draft's or a stored creator document's PDF and DOCX
// with the bundle manifest in the result's report, contract_bundle.h) and its engine (the form's drafts
// kept per person or organization in "tool_contract_drafts": "createDraft", "applyChanges", "validate"; a
// personal draft only to its owner, an organization's only to its staff; the guided creator's documents,
// contract_creator.h) and the DXF/STEP preflight ("dxf_step.compare": a
// durable result whose provenance is the comparison's report, with the report as PDF and CSV) and the
// drawing tool's engine and "drawing.reconstruct" (drawing_engine.h: the person's drafts, the part's files)
// and the photo tool's engine and "photo.document" (photo_engine.h: the person's saved projects, a saved
// project's PDF, geometry.json and handoff.json, a paid operation of 4 credits).
//
// Two demo tools compute a text's statistics (capability "text.stats", input {"text": "..."}) into one JSON
// file: "demo_text_stats" is free for anyone (public_free), "demo_text_report" is run as an operation of the
// signed-in person (paid). An operation starts running and is delivered the next time it is read; only its
// owner reads, cancels or downloads it, and the same request id by the same owner answers with the first
// operation; it holds its price in the owner's wallet from its start until it is delivered, cancelled or
// fails (the credit ledger below), held before its engine runs. A free run keeps nothing: the guest id a
// guest sends is only the key that limits how many runs it makes, never access to results or history; an
// engine a guest may reach keeps its records under "guest:<id>", never a person's. A delivery or an archive
// past the person's history limits is refused with the quota's code. The history's files live in the
// "personal-tool-results" bucket under "<owner>/<result>/<artifact>".
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/text/uuid_text.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/areas/contract_bundle.h"
#include "localbackend/areas/contract_creator.h"
#include "localbackend/areas/contract_pdf.h"
#include "localbackend/areas/drawing_engine.h"
#include "localbackend/areas/dxf_document.h"
#include "localbackend/areas/photo_engine.h"
#include "localbackend/areas/preflight_compare.h"
#include "localbackend/areas/sheet_engine.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/contracts_b2b/contract_template.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_templates.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kPolicies = "tool_execution_policies";
constexpr const char* kOperations = "tool_operations";
constexpr const char* kResults = kToolResultsTable;
constexpr const char* kFreeRunCounts = "tool_free_run_counts";
constexpr const char* kResultBucket = "personal-tool-results";
constexpr const char* kCapability = "text.stats";
constexpr const char* kSheetCapability = "sheet.generate";
constexpr const char* kPreflightCapability = "dxf_step.compare";
constexpr const char* kPreflightTool = "dxf_step_preflight";
constexpr const char* kContractCapability = "contracts.generate";
constexpr const char* kContractDrafts = "tool_contract_drafts";
constexpr const char* kDrawingTool = "drawing_to_dxf";
constexpr const char* kDrawingCapability = "drawing.reconstruct";
constexpr const char* kPhotoTool = "photo_to_documentation";
constexpr const char* kPhotoCapability = "photo.document";
constexpr std::int64_t kFreeRunsPerKey = 200;
constexpr std::size_t kArchiveFileLimit = 16;
constexpr std::size_t kByteLimit = 33554432;
// What a delivery or an archive past the person's history limits answers.
constexpr const char* kQuotaExceeded = "tool.history.quota_exceeded";

bool isHashText(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A file name that is one plain name: no folders, no control characters, not "." or "..".
bool isSafeName(std::string_view name) {
  if (name.empty() || name.size() > 120 || name == "." || name == ".." || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7f;
  });
}

std::optional<Json> policyOf(const FakeBackend& backend, const std::string& toolKey) {
  const auto rows =
      selectRows(backend, kPolicies, [&](const Json& row) { return textOf(row, "tool_key") == toolKey; });
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

// The demo capability's one file: the text's characters, words and lines as JSON.
Json statsFile(const Json& input) {
  const Json& text = input["text"];
  if (!input.isObject() || !text.isString()) refuse("22023", "input.text required");
  const std::string_view value = text.asString();
  std::int64_t words = 0;
  bool inWord = false;
  for (char c : value) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  const std::int64_t lines = value.empty() ? 0 : 1 + std::count(value.begin(), value.end(), '\n');
  const std::string bytes = kit::json::compact(
      Json{{"characters", static_cast<std::int64_t>(value.size())}, {"words", words}, {"lines", lines}});
  return Json{{"artifactId", "stats"},
              {"safeFileName", "text-stats.json"},
              {"mimeType", "application/json"},
              {"bytes", bytes}};
}

Json descriptorOf(const std::string& artifactId, const std::string& safeFileName, const std::string& mimeType,
                  const std::string& bytes) {
  return Json{{"artifactId", artifactId},
              {"safeFileName", safeFileName},
              {"mimeType", mimeType},
              {"sha256", kit::sha256Hex(std::string_view(bytes))},
              {"byteLength", static_cast<std::int64_t>(bytes.size())}};
}

// The capability each tool's operations run.
const char* capabilityOf(const std::string& toolKey) {
  if (toolKey == "sheet_metal") return kSheetCapability;
  if (toolKey == kPreflightTool) return kPreflightCapability;
  if (toolKey == "contracts_b2b") return kContractCapability;
  if (toolKey == kDrawingTool) return kDrawingCapability;
  if (toolKey == "dxf_to_document") return "dxf.document_export";
  if (toolKey == kPhotoTool) return kPhotoCapability;
  return kCapability;
}

// A made bundle's files ({artifactId, safeFileName, mimeType, bytes} each) as a result keeps them.
template <class Files>
std::vector<Json> storedFiles(const Files& made) {
  std::vector<Json> files;
  for (const auto& file : made) {
    files.push_back(Json{{"artifactId", file.artifactId},
                         {"safeFileName", file.safeFileName},
                         {"mimeType", file.mimeType},
                         {"bytes", file.bytes}});
  }
  return files;
}

// What a run makes: its files, and what its durable result reports (its tool and storage; the sheet
// designer's specification; the preflight's report). Refuses (22023) an input its capability cannot take.
struct RunOutput {
  std::vector<Json> files;
  Json provenance;
};

RunOutput runOf(FakeBackend& backend, const std::string& owner, const std::string& operationId,
                const std::string& toolKey, const Json& input, const std::string& inputHash,
                const std::string& inputSchema) {
  kit::JsonObjectBuilder provenance;
  if (toolKey == "dxf_to_document") {
    DxfDocumentExport made = dxfDocumentExport(backend, owner, input, inputHash, operationId);
    provenance = kit::JsonObjectBuilder(made.report);
    provenance.set("toolKey", toolKey).set("storageMode", "durable");
    return {{Json{{"artifactId", "document"},
                  {"safeFileName", made.safeFileName},
                  {"mimeType", made.mimeType},
                  {"bytes", made.bytes}}},
            provenance.build()};
  }
  if (toolKey == "contracts_b2b") {
    const bool exported = inputSchema == "talvaris.contract_export";
    if (!exported && inputSchema != "talvaris.contract_draft")
      refuse("22023", "input schema not served: " + inputSchema);
    const ContractBundle bundle =
        exported ? renderCreatorBundle(input, inputHash) : renderContractBundle(input, inputHash);
    std::vector<Json> files = storedFiles(bundle.files);
    provenance.set("toolKey", toolKey).set("storageMode", "durable");
    if (exported) {
      provenance.set("document", input["document"]);
    } else {
      provenance.set("draft", input);
    }
    provenance.set("bundleManifest", bundle.manifest);
    return {std::move(files), provenance.build()};
  }
  if (toolKey == kPhotoTool) {
    if (inputSchema != "photo_to_documentation.input")
      refuse("22023", "input schema not served: " + inputSchema);
    PhotoDelivery delivery = photoDelivery(backend, owner, input);
    provenance = kit::JsonObjectBuilder(delivery.provenance);
    provenance.set("toolKey", toolKey).set("storageMode", "durable");
    return {std::move(delivery.files), provenance.build()};
  }
  if (toolKey == kDrawingTool) {
    if (inputSchema != "talvaris.geometry_document")
      refuse("22023", "input schema not served: " + inputSchema);
    DrawingDelivery delivery = drawingDelivery(input);
    provenance.set("toolKey", toolKey).set("storageMode", "durable").set("sheetSolid", delivery.sheetSolid);
    return {std::move(delivery.files), provenance.build()};
  }
  if (toolKey == kPreflightTool) {
    const PreflightComparison comparison = comparePreflight(input);
    provenance = kit::JsonObjectBuilder(comparison.report);
    provenance.set("toolKey", toolKey).set("storageMode", "durable");
    return {{Json{{"artifactId", "report-pdf"},
                  {"safeFileName", "raport-dxf-step.pdf"},
                  {"mimeType", "application/pdf"},
                  {"bytes", comparison.pdf}},
             Json{{"artifactId", "report-csv"},
                  {"safeFileName", "raport-dxf-step.csv"},
                  {"mimeType", "text/csv"},
                  {"bytes", comparison.csv}}},
            provenance.build()};
  }
  provenance.set("toolKey", toolKey).set("storageMode", "durable");
  if (toolKey == "sheet_metal") {
    const SheetDelivery delivery = sheetDelivery(input);
    std::vector<Json> files = storedFiles(delivery.files);
    provenance.set("specification", delivery.specification).set("document", delivery.document);
    return {std::move(files), provenance.build()};
  }
  return {{statsFile(input)}, provenance.build()};
}

// A result of `owner` with its files stored in the bucket; returns its id.
std::string storeResult(FakeBackend& backend, const std::string& owner, const std::string& toolKey,
                        const std::string& productVersion, const std::string& operationId,
                        const std::string& requestId, const std::vector<Json>& files, const Json& provenance,
                        std::optional<std::string> fixedId = std::nullopt) {
  const std::string resultId = fixedId ? *fixedId : kit::uuidV4();
  kit::JsonArrayBuilder artifacts;
  for (const Json& file : files) {
    const std::string artifactId = textOf(file, "artifactId");
    const std::string bytes = textOf(file, "bytes");
    backend.putObject(kResultBucket, owner + "/" + resultId + "/" + artifactId, bytes);
    artifacts.push(descriptorOf(artifactId, textOf(file, "safeFileName"), textOf(file, "mimeType"), bytes));
  }
  appendRow(backend, kResults,
            Json{{"id", resultId},
                 {"owner_id", owner},
                 {"tool_key", toolKey},
                 {"product_version", productVersion},
                 {"operation_id", operationId},
                 {"request_id", requestId},
                 {"artifacts", artifacts.build()},
                 {"provenance", provenance},
                 {"created_at", nowIso()}});
  return resultId;
}

// --- The credit ledger of a paid operation ---------------------------------------------------------------
//
// A paid operation holds its price in its owner's wallet from its start: one unit of the tool's own asset
// when there is one, else the tool's price in credits ("reserve": available down, reserved up). Delivering
// its result consumes what it holds ("consume": reserved down); a cancellation or a failure gives it back
// ("release"). A platform owner's commercial exemption holds nothing. The ledger keeps every move.

// Moves `asset` of the owner's wallet by the deltas and writes the ledger's entry for `operationId`.
void moveWallet(FakeBackend& backend, const std::string& owner, const std::string& asset,
                std::int64_t availableDelta, std::int64_t reservedDelta, const char* reason,
                const std::string& operationId) {
  updateRows(
      backend, kToolWalletTable, [&](const Json& r) { return textOf(r, "owner_id") == owner; },
      [&](Json wallet) {
        kit::JsonArrayBuilder assets;
        for (const Json& entry : wallet["assets"].elements()) {
          if (textOf(entry, "assetKey") != asset) {
            assets.push(entry);
            continue;
          }
          kit::JsonObjectBuilder moved(entry);
          moved.set("available", entry["available"].asInt() + availableDelta);
          moved.set("reserved", entry["reserved"].asInt() + reservedDelta);
          assets.push(moved.build());
        }
        kit::JsonArrayBuilder ledger;
        if (wallet["ledger"].isArray()) {
          for (const Json& entry : wallet["ledger"].elements()) ledger.push(entry);
        }
        ledger.push(Json{{"reason", reason},
                         {"assetKey", asset},
                         {"availableDelta", availableDelta},
                         {"reservedDelta", reservedDelta},
                         {"operationId", operationId},
                         {"createdAt", nowIso()}});
        wallet = withColumn(std::move(wallet), "assets", std::move(assets).build());
        return withColumn(std::move(wallet), "ledger", std::move(ledger).build());
      });
}

// What the operation holds: {"assetKey", "amount"}; null for an exempt owner. With nothing to hold the
// start is refused (42501).
Json reservePrice(FakeBackend& backend, const std::string& owner, const Json& policy,
                  const std::string& operationId) {
  if (isPlatformOwner(backend, owner)) return nullptr;
  const std::string toolKey = textOf(policy, "tool_key");
  const std::int64_t price = kit::json::intIfWithin(policy["credit_price"]).value_or(0);
  const auto available = [&](const std::string& asset) -> std::int64_t {
    if (!backend.hasTable(kToolWalletTable)) return 0;
    for (const Json& wallet : selectRows(backend, kToolWalletTable,
                                         [&](const Json& r) { return textOf(r, "owner_id") == owner; })) {
      if (!wallet["assets"].isArray()) continue;
      for (const Json& entry : wallet["assets"].elements()) {
        if (textOf(entry, "assetKey") != asset) continue;
        if (const std::optional<std::int64_t> units = kit::json::intIfWithin(entry["available"]))
          return *units;
      }
    }
    return 0;
  };
  std::string asset;
  std::int64_t amount = 0;
  if (available(toolKey) >= 1) {
    asset = toolKey;
    amount = 1;
  } else if (price > 0 && available("credits") >= price) {
    asset = "credits";
    amount = price;
  } else {
    refuse("42501", "no credits or units to reserve");
  }
  moveWallet(backend, owner, asset, -amount, amount, "reserve", operationId);
  return Json{{"assetKey", asset}, {"amount", amount}};
}

// Ends what an operation holds: "consume" on delivery, "release" on cancellation or failure.
void settleReservation(FakeBackend& backend, const Json& operation, bool delivered) {
  const Json& held = operation["reservation"];
  if (!held.isObject()) return;
  const std::int64_t amount = held["amount"].asInt();
  moveWallet(backend, textOf(operation, "owner_id"), textOf(held, "assetKey"), delivered ? 0 : amount,
             -amount, delivered ? "consume" : "release", textOf(operation, "id"));
}

// The caller's own row of `table` with the id; another person's or none is refused alike (42501).
Json ownRow(const FakeBackend& backend, const char* table, const std::string& id, const std::string& caller) {
  const auto rows = selectRows(backend, table, [&](const Json& row) { return textOf(row, "id") == id; });
  if (rows.empty() || textOf(rows[0], "owner_id") != caller) refuse("42501", "not your tool record");
  return rows[0];
}

Json receiptOf(const FakeBackend& backend, const Json& operation) {
  Json artifacts = Json::array();
  const std::string resultId = textOf(operation, "result_id");
  if (!resultId.empty()) {
    for (const Json& result :
         selectRows(backend, kResults, [&](const Json& r) { return textOf(r, "id") == resultId; }))
      artifacts = result["artifacts"];
  }
  return Json{{"operationId", operation["id"]},
              {"resultId", resultId.empty() ? Json(nullptr) : Json(resultId)},
              {"revision", operation["revision"]},
              {"status", operation["status"]},
              {"failureCode", operation["failure_code"]},
              {"artifacts", artifacts},
              {"provenance",
               Json{{"toolKey", operation["tool_key"]}, {"productVersion", operation["product_version"]}}}};
}

Json startOperation(FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string caller = requireCaller(context);
  const std::string toolKey = requiredTextParam(params, "tool_key_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const std::string inputHash = requiredTextParam(params, "input_hash_input");
  if (!kit::isUuid(requestId) || !isHashText(inputHash))
    refuse("22023", "request id or input hash malformed");
  const std::optional<Json> policy = policyOf(backend, toolKey);
  if (!policy || textOf(*policy, "access_mode") != "paid")
    refuse("42501", "tool not available as an operation");
  const std::string capability = requiredTextParam(params, "capability_key_input");
  if (capability != capabilityOf(toolKey)) refuse("22023", "unknown capability");
  // The same request again resumes the first operation; another input under its id is refused.
  for (const Json& row : selectRows(backend, kOperations, [&](const Json& r) {
         return textOf(r, "owner_id") == caller && textOf(r, "request_id") == requestId;
       })) {
    if (textOf(row, "input_hash") != inputHash) refuse("22023", "request id reused with another input");
    return receiptOf(backend, row);
  }
  // The request id becomes the operation's id: another person's operation keeps its own.
  if (!selectRows(backend, kOperations, [&](const Json& r) { return textOf(r, "id") == requestId; }).empty())
    refuse("22023", "request id already used");
  const Json* input = params.find("input_input");
  if (input == nullptr) refuse("22023", "input_input required");
  const std::string inputSchema = optionalTextParam(params, "input_schema_id_input").value_or("");
  // A creator document is exported only as the engine stored it and prepared it, by whoever may change it.
  if (inputSchema == "talvaris.contract_export") {
    const Json stored = creatorStoredExport(backend, *input);
    if (stored.isNull()) refuse("22023", "not a stored contract document");
    // Impossible dates are refused before anything is held.
    if (creatorDatesImpossible(stored)) refuse("22023", "contracts.invalid_input");
    if (!mayUseCreatorScope(backend, stored["ownerScope"], caller, true))
      refuse("42501", "not your contract document");
  }
  // The price is held before the engine runs; an input it refuses fails the call, which puts it back.
  const Json reservation = reservePrice(backend, caller, *policy, requestId);
  (void)runOf(backend, caller, requestId, toolKey, *input, inputHash, inputSchema);
  const Json row{{"id", requestId},
                 {"owner_id", caller},
                 {"tool_key", toolKey},
                 {"capability_key", capability},
                 {"product_version", requiredTextParam(params, "product_version_input")},
                 {"request_id", requestId},
                 {"input", *input},
                 {"input_hash", inputHash},
                 {"input_schema_id", inputSchema},
                 {"status", "running"},
                 {"revision", 0},
                 {"result_id", nullptr},
                 {"failure_code", nullptr},
                 {"reservation", reservation},
                 {"created_at", nowIso()}};
  appendRow(backend, kOperations, row);
  return receiptOf(backend, row);
}

// Read by its owner: a running operation is delivered now (its result stored), one revision later.
Json readOperation(FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string caller = requireCaller(context);
  Json row = ownRow(backend, kOperations, requiredTextParam(params, "operation_id_input"), caller);
  if (textOf(row, "status") == "running") {
    std::optional<RunOutput> files;
    try {
      files = runOf(backend, caller, textOf(row, "id"), textOf(row, "tool_key"), row["input"],
                    textOf(row, "input_hash"), textOf(row, "input_schema_id"));
    } catch (const kit::backend::BackendError&) {
      // The run failed: what it holds goes back.
    }
    // A paid file is delivered whatever the history holds: the limit covers saved projects and copies.
    const char* failure = "tool.run.failed";
    const std::string resultId =
        files ? storeResult(backend, caller, textOf(row, "tool_key"), textOf(row, "product_version"),
                            textOf(row, "id"), textOf(row, "request_id"), files->files, files->provenance)
              : std::string();
    settleReservation(backend, row, files.has_value());
    updateRows(
        backend, kOperations, [&](const Json& r) { return r["id"] == row["id"]; },
        [&](Json r) {
          r = withColumn(std::move(r), "status", files ? "delivered" : "failed");
          r = withColumn(std::move(r), "result_id", files ? Json(resultId) : Json(nullptr));
          if (!files) r = withColumn(std::move(r), "failure_code", failure);
          return withColumn(std::move(r), "revision", row["revision"].asInt() + 1);
        });
    row = ownRow(backend, kOperations, textOf(row, "id"), caller);
  }
  return receiptOf(backend, row);
}

Json cancelOperation(FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string caller = requireCaller(context);
  Json row = ownRow(backend, kOperations, requiredTextParam(params, "operation_id_input"), caller);
  if (textOf(row, "status") == "running" || textOf(row, "status") == "reserved") {
    settleReservation(backend, row, false);
    updateRows(
        backend, kOperations, [&](const Json& r) { return r["id"] == row["id"]; },
        [&](Json r) {
          r = withColumn(std::move(r), "status", "released");
          r = withColumn(std::move(r), "failure_code", "tool.run.cancelled");
          return withColumn(std::move(r), "revision", row["revision"].asInt() + 1);
        });
    row = ownRow(backend, kOperations, textOf(row, "id"), caller);
  }
  return receiptOf(backend, row);
}

Json readResult(const FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string caller = requireCaller(context);
  const Json row = ownRow(backend, kResults, requiredTextParam(params, "result_id_input"), caller);
  return Json{{"resultId", row["id"]},         {"operationId", row["operation_id"]},
              {"toolKey", row["tool_key"]},    {"productVersion", row["product_version"]},
              {"artifacts", row["artifacts"]}, {"provenance", row["provenance"]}};
}

kit::http::Response toolRefusal(int status, const char* code) {
  return FakeBackend::jsonResponse(status, Json{{"code", code}});
}

// "tool-products" executeFree: a free tool's run, answered with its files and kept nowhere.
kit::http::Response freeRun(FakeBackend& backend, const kit::http::Request& request,
                            const CallContext& context) {
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject()) return toolRefusal(400, "tool.input.invalid");
  const Json& envelope = (*body)["request"];
  const std::string toolKey = textOf(*body, "toolKey");
  const std::string requestId = textOf(envelope, "requestId");
  if (!envelope.isObject() || textOf(envelope, "operation") != "executeFree" ||
      envelope["apiVersion"] != Json(1) || !kit::isUuid(requestId) ||
      !isHashText(textOf(envelope, "inputHash"))) {
    return toolRefusal(400, "tool.input.invalid");
  }
  const std::optional<Json> policy = policyOf(backend, toolKey);
  const std::string mode = policy ? textOf(*policy, "access_mode") : std::string();
  if (mode != "public_free" && mode != "account_free")
    return toolRefusal(403, "tool.capability.access_required");
  if (mode == "account_free" && !context.userId) return toolRefusal(401, "tool.unavailable.session");
  // The rate key: the signed-in person, else the guest id (a UUID); it opens nothing.
  std::string rateKey;
  if (context.userId) {
    rateKey = "user:" + *context.userId;
  } else {
    const std::string guest = request.headers.get("x-talvaris-guest-id").value_or("");
    if (!kit::isUuid(guest)) return toolRefusal(400, "tool.input.invalid");
    rateKey = "guest:" + guest;
  }
  const auto counted =
      selectRows(backend, kFreeRunCounts, [&](const Json& r) { return textOf(r, "id") == rateKey; });
  const std::int64_t runs = counted.empty() ? 0 : counted[0]["runs"].asInt();
  if (runs >= kFreeRunsPerKey) return toolRefusal(429, "tool.service.busy");
  const Json& payload = envelope["payload"];
  if (textOf(payload, "capabilityId") != kCapability) return toolRefusal(400, "tool.input.invalid");
  Json file;
  try {
    file = statsFile(payload["input"]);
  } catch (const kit::backend::BackendError&) {
    return toolRefusal(400, "tool.input.invalid");
  }
  if (counted.empty()) {
    appendRow(backend, kFreeRunCounts, Json{{"id", rateKey}, {"runs", 1}});
  } else {
    updateRows(
        backend, kFreeRunCounts, [&](const Json& r) { return textOf(r, "id") == rateKey; },
        [&](Json r) { return withColumn(std::move(r), "runs", runs + 1); });
  }
  return FakeBackend::jsonResponse(
      200,
      Json{{"storageMode", "ephemeral"},
           {"operationId", requestId},
           {"files",
            Json::array({Json{{"artifactId", file["artifactId"]},
                              {"safeFileName", file["safeFileName"]},
                              {"mimeType", file["mimeType"]},
                              {"bytesBase64", kit::base64Encode(std::string_view(textOf(file, "bytes")))}}})},
           {"provenance", Json{{"toolKey", toolKey}, {"productVersion", textOf(*body, "productVersion")}}}});
}

Json engineRefusal(const char* code) {
  return Json{{"ok", false}, {"apiVersion", 1}, {"code", code}};
}

Json engineDraftReply(const Json& draft) {
  return Json{{"ok", true},
              {"apiVersion", 1},
              {"draft", draft},
              {"draftRef", Json{{"draftId", draft["draftId"]}, {"revision", draft["revision"]}}}};
}

// A draft of the engine's one template: the test template's descriptor, both parties and services.
bool namesTestTemplate(const Json& draft) {
  const Json& tmpl = draft["template"];
  return draft.isObject() && tmpl["id"] == Json(contracts_b2b::kContractTemplateId) &&
         tmpl["version"] == Json(contracts_b2b::kContractTemplateVersion) &&
         tmpl["sha256"] == Json(contracts_b2b::kContractTemplateSha256) &&
         draft["parties"]["provider"].isObject() && draft["parties"]["customer"].isObject() &&
         draft["services"].isArray();
}

// Whether the caller may read and change a stored draft: an organization's to its staff, a personal one to
// its owner.
bool mayUseDraft(const FakeBackend& backend, const Json& row, const std::string& caller) {
  const std::string organization = textOf(row, "organization_id");
  if (!organization.empty()) return membershipOf(backend, caller, organization).staff();
  return textOf(row, "owner_id") == caller;
}

// The contract creator's engine over the form's drafts ("createDraft", "applyChanges", "validate"; the
// envelope of the tool's run), the guided creator's "contract.*" operations (contract_creator.h) and the
// worker contract's one-page PDF ("contract.render_pdf"); anything else is refused in the engine's own
// reply. Only for a signed-in person.
kit::http::Response contractEngine(FakeBackend& backend, const Json& request, const CallContext& context) {
  if (!context.userId) return toolRefusal(401, "tool.unavailable.session");
  const std::string caller = *context.userId;
  const std::string operation = textOf(request, "operation");
  const Json& payload = request["payload"];
  if (operation == "contract.render_pdf" && request["title"].isString()) {
    std::vector<std::string> lines;
    if (request["lines"].isArray()) {
      for (const Json& line : request["lines"].elements()) {
        if (line.isString()) lines.emplace_back(line.asString());
      }
    }
    const std::string pdf = contractDraftPdf(std::string(request["title"].asString()), lines);
    return FakeBackend::jsonResponse(
        200, Json{{"ok", true},
                  {"file", Json{{"safeFileName", "umowa.pdf"},
                                {"mimeType", "application/pdf"},
                                {"sha256", kit::sha256Hex(std::string_view(pdf))},
                                {"byteLength", static_cast<std::int64_t>(pdf.size())},
                                {"bytesBase64", kit::base64Encode(std::string_view(pdf))}}}});
  }
  if (request["apiVersion"] != Json(1) || !payload.isObject() || !kit::isUuid(textOf(request, "requestId")))
    return FakeBackend::jsonResponse(200, engineRefusal("contracts.invalid_input"));
  if (operation.starts_with("contract."))
    return FakeBackend::jsonResponse(200, creatorEngineReply(backend, request, caller));
  if (operation == "createDraft") {
    for (const Json& kept : selectRows(backend, kContractDrafts, [&](const Json& r) {
           return textOf(r, "owner_id") == caller && textOf(r, "request_id") == textOf(request, "requestId");
         })) {
      return FakeBackend::jsonResponse(200, engineDraftReply(kept["draft"]));
    }
    const Json& scope = payload["ownerScope"];
    std::string organization;
    if (scope.isObject() && scope["kind"] == Json("organization")) {
      organization = textOf(scope, "id");
      if (!membershipOf(backend, caller, organization).staff())
        return FakeBackend::jsonResponse(200, engineRefusal("contracts.access_denied"));
    }
    kit::JsonObjectBuilder draft(payload["draft"].isObject() ? payload["draft"] : Json::object());
    const std::string draftId = kit::uuidV4();
    draft.set("draftId", draftId)
        .set("schemaId", "talvaris.contract_draft")
        .set("schemaVersion", 1)
        .set("revision", 0)
        .set("parentRevision", nullptr)
        .set("history", Json::array());
    const Json built = draft.build();
    if (!namesTestTemplate(built))
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.invalid_draft"));
    appendRow(backend, kContractDrafts,
              Json{{"id", draftId},
                   {"owner_id", caller},
                   {"organization_id", organization.empty() ? Json() : Json(organization)},
                   {"request_id", request["requestId"]},
                   {"revision", 0},
                   {"draft", built},
                   {"updated_at", nowIso()}});
    return FakeBackend::jsonResponse(200, engineDraftReply(built));
  }
  if (operation == "applyChanges") {
    const std::string draftId = textOf(payload["draft"], "draftId");
    const auto rows =
        selectRows(backend, kContractDrafts, [&](const Json& r) { return textOf(r, "id") == draftId; });
    // Another person's draft answers as one that does not exist.
    if (rows.empty() || !mayUseDraft(backend, rows[0], caller))
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.access_denied"));
    const Json& stored = rows[0]["draft"];
    if (request["expectedRevision"] != stored["revision"])
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.revision_conflict"));
    const Json& changes = payload["changes"];
    if (!changes.isObject() || changes.contains("template") || changes.contains("draftId") ||
        changes.contains("revision")) {
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.invalid_draft"));
    }
    kit::JsonObjectBuilder draft(stored);
    for (const kit::JsonMember& change : changes.members()) draft.set(change.key, change.value);
    const std::int64_t revision = stored["revision"].asInt();
    kit::JsonArrayBuilder history(stored["history"].isArray() ? stored["history"] : Json::array());
    history.push(Json{{"revision", revision}, {"savedAt", nowIso()}});
    draft.set("revision", revision + 1)
        .set("parentRevision", revision)
        .set("history", std::move(history).build());
    const Json built = draft.build();
    if (!namesTestTemplate(built))
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.invalid_draft"));
    updateRows(
        backend, kContractDrafts, [&](const Json& r) { return textOf(r, "id") == draftId; },
        [&](Json r) {
          r = withColumn(std::move(r), "revision", revision + 1);
          r = withColumn(std::move(r), "updated_at", nowIso());
          return withColumn(std::move(r), "draft", built);
        });
    return FakeBackend::jsonResponse(200, engineDraftReply(built));
  }
  if (operation == "listDrafts") {
    // The caller's saved projects, the newest first, at most 100.
    std::vector<Json> rows =
        selectRows(backend, kContractDrafts, [&](const Json& r) { return mayUseDraft(backend, r, caller); });
    std::sort(rows.begin(), rows.end(),
              [](const Json& a, const Json& b) { return textOf(a, "updated_at") > textOf(b, "updated_at"); });
    kit::JsonArrayBuilder drafts;
    for (std::size_t i = 0; i < rows.size() && i < 100; ++i) {
      drafts.push(Json{{"toolKey", "contracts_b2b"},
                       {"draftId", rows[i]["id"]},
                       {"revision", rows[i]["revision"]},
                       {"updatedAt", rows[i]["updated_at"]}});
    }
    return FakeBackend::jsonResponse(
        200, Json{{"ok", true}, {"apiVersion", 1}, {"drafts", std::move(drafts).build()}});
  }
  if (operation == "loadDraft") {
    const std::string draftId = textOf(payload, "draftId");
    const auto rows =
        selectRows(backend, kContractDrafts, [&](const Json& r) { return textOf(r, "id") == draftId; });
    if (rows.empty() || !mayUseDraft(backend, rows[0], caller))
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.access_denied"));
    const Json& stored = rows[0]["draft"];
    if (request["expectedRevision"] != stored["revision"])
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.revision_conflict"));
    return FakeBackend::jsonResponse(
        200,
        kit::JsonObjectBuilder(engineDraftReply(stored)).set("draftHash", toolInputHash(stored)).build());
  }
  if (operation == "validate") {
    const Json& draft = payload["draft"];
    if (!namesTestTemplate(draft))
      return FakeBackend::jsonResponse(200, engineRefusal("contracts.invalid_draft"));
    return FakeBackend::jsonResponse(
        200, Json{{"ok", true}, {"apiVersion", 1}, {"draft", draft}, {"issues", Json::array()}});
  }
  return FakeBackend::jsonResponse(200, engineRefusal("tool.input.invalid"));
}

// "tool-products" with any other request: the demo tools' engine. {"operation": "analyze", "text"} answers
// the text's statistics; anything else is refused in the engine's own reply ({"ok": false, "code"}). A guest
// sends its guest id, which only keys the rate; the paid tool's engine needs a signed-in person.
kit::http::Response engineRun(FakeBackend& backend, const kit::http::Request& request,
                              const CallContext& context, const Json& body) {
  const std::string toolKey = textOf(body, "toolKey");
  const std::optional<Json> policy = policyOf(backend, toolKey);
  if (!policy) return toolRefusal(404, "tool.capability.unavailable");
  const std::string mode = textOf(*policy, "access_mode");
  if (mode != "paid" && mode != "public_free" && mode != "account_free")
    return toolRefusal(403, "tool.capability.access_required");
  // The sheet designer's previews and imports are open to guests; its deliveries are paid operations.
  if (!context.userId && (mode == "account_free" || (mode == "paid" && toolKey != "sheet_metal")))
    return toolRefusal(401, "tool.unavailable.session");
  const std::string guest = request.headers.get("x-talvaris-guest-id").value_or("");
  if (!context.userId && !kit::isUuid(guest)) return toolRefusal(400, "tool.input.invalid");
  // Whose engine records these are: the person's, else the guest's own (never a person's, never another
  // guest's).
  const std::string owner = context.userId ? *context.userId : "guest:" + guest;
  const Json& engineRequest = body["request"];
  if (toolKey == "sheet_metal") return FakeBackend::jsonResponse(200, sheetEngineReply(engineRequest));
  if (toolKey == "contracts_b2b") return contractEngine(backend, engineRequest, context);
  if (toolKey == kDrawingTool) {
    if (!context.userId) return toolRefusal(401, "tool.unavailable.session");
    return FakeBackend::jsonResponse(200, drawingEngineReply(backend, engineRequest, *context.userId));
  }
  if (toolKey == "dxf_to_document")
    return FakeBackend::jsonResponse(200, dxfDocumentEngine(backend, owner, engineRequest));
  if (toolKey == kPhotoTool)
    return FakeBackend::jsonResponse(200, photoEngineReply(backend, engineRequest, owner));
  if (!engineRequest.isObject() || textOf(engineRequest, "operation") != "analyze" ||
      !engineRequest["text"].isString()) {
    return FakeBackend::jsonResponse(200, Json{{"ok", false}, {"code", "tool.input.invalid"}});
  }
  const Json stats =
      kit::json::parseStrict(textOf(statsFile(Json{{"text", engineRequest["text"]}}), "bytes"), "statistics");
  return FakeBackend::jsonResponse(200, Json{{"ok", true},
                                             {"characters", stats["characters"]},
                                             {"words", stats["words"]},
                                             {"lines", stats["lines"]}});
}

kit::http::Response toolProducts(FakeBackend& backend, const kit::http::Request& request,
                                 const CallContext& context) {
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject()) return toolRefusal(400, "tool.input.invalid");
  if (textOf((*body)["request"], "operation") == "executeFree") return freeRun(backend, request, context);
  return engineRun(backend, request, context, *body);
}

// "personal-tool-results": the signed-in person's history: "archive" keeps a run's files (the same request
// again answers with the first result), "download" gives one file of their own result.
kit::http::Response personalResults(FakeBackend& backend, const kit::http::Request& request,
                                    const CallContext& context) {
  if (!context.userId) return toolRefusal(401, "tool.unavailable.session");
  const std::string caller = *context.userId;
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject()) return toolRefusal(400, "tool.input.invalid");
  const std::string action = textOf(*body, "action");
  if (action == "download") {
    const auto rows = selectRows(backend, kResults,
                                 [&](const Json& r) { return textOf(r, "id") == textOf(*body, "resultId"); });
    if (rows.empty() || textOf(rows[0], "owner_id") != caller)
      return toolRefusal(403, "tool.capability.access_required");
    const std::string artifactId = textOf(*body, "artifactId");
    auto object = backend.objects().find(std::string(kResultBucket) + "/" + caller + "/" +
                                         textOf(rows[0], "id") + "/" + artifactId);
    if (artifactId.empty() || object == backend.objects().end())
      return toolRefusal(404, "tool.capability.artifact_mismatch");
    kit::http::Response response;
    response.status = 200;
    response.headers.set("Content-Type", "application/octet-stream");
    response.body = object->second;
    return response;
  }
  if (action != "archive") return toolRefusal(400, "tool.input.invalid");
  const std::string requestId = textOf(*body, "requestId");
  const std::string toolKey = textOf(*body, "toolKey");
  if (!kit::isUuid(requestId) || !policyOf(backend, toolKey) || !isHashText(textOf(*body, "inputHash")) ||
      !(*body)["files"].isArray()) {
    return toolRefusal(400, "tool.input.invalid");
  }
  for (const Json& kept : selectRows(backend, kResults, [&](const Json& r) {
         return textOf(r, "owner_id") == caller && textOf(r, "request_id") == requestId;
       })) {
    return FakeBackend::jsonResponse(200, Json{{"resultId", kept["id"]}});
  }
  std::vector<Json> files;
  std::set<std::string> names;
  std::set<std::string> ids;
  std::size_t total = 0;
  for (const Json& file : (*body)["files"].elements()) {
    std::string bytes;
    try {
      bytes = kit::base64Decode(textOf(file, "bytesBase64"));
    } catch (const kit::FormatError&) {
      return toolRefusal(400, "tool.input.invalid");
    }
    total += bytes.size();
    const std::string name = textOf(file, "safeFileName");
    const std::string id = textOf(file, "artifactId");
    if (!isSafeName(name) || id.empty() || textOf(file, "mimeType").empty() || !names.insert(name).second ||
        !ids.insert(id).second || total > kByteLimit) {
      return toolRefusal(400, "tool.input.invalid");
    }
    files.push_back(
        Json{{"artifactId", id}, {"safeFileName", name}, {"mimeType", file["mimeType"]}, {"bytes", bytes}});
  }
  if (files.empty() || files.size() > kArchiveFileLimit) return toolRefusal(400, "tool.input.invalid");
  if (!toolHistoryHasRoomFor(backend, caller, static_cast<std::int64_t>(total)))
    return toolRefusal(403, kQuotaExceeded);
  const std::string resultId =
      storeResult(backend, caller, toolKey, textOf(*body, "productVersion"), requestId, requestId, files,
                  Json{{"toolKey", toolKey}, {"storageMode", "archived"}});
  return FakeBackend::jsonResponse(200, Json{{"resultId", resultId}});
}

// The demo drafts of the form: one of the member's own and one of the demo organization, both of the test
// template.
Json demoContractDraft(const char* draftId) {
  const Json content = kit::json::parseStrict(R"({"schemaId":"talvaris.contract_draft","schemaVersion":1,
    "revision":0,"parentRevision":null,
    "parties":{
      "provider":{"kind":"organization","displayName":"Serwis Chłodniczy Północ sp. z o.o.",
        "addressLines":["ul. Portowa 12","80-001 Gdańsk"],"registrationIdentifier":"NIP 5840001122",
        "contact":"biuro@serwis-polnoc.test","partyId":null},
      "customer":{"kind":"organization","displayName":"Piekarnia Łużycka s.c.",
        "addressLines":["ul. Źródlana 3","59-900 Zgorzelec"],"registrationIdentifier":"NIP 6150003344",
        "contact":"","partyId":null}},
    "services":[{"description":"Kwartalny przegląd komór chłodniczych","deliverable":"Protokół przeglądu"},
                {"description":"Wymiana filtrów osuszacza","deliverable":"Wpis w książce urządzenia"}],
    "term":{"startDate":"2027-01-01","indefinite":false,"endDate":"2027-12-31"},
    "remuneration":{"amountDecimal":"2400.00","currency":"PLN","taxFacts":"Kwota netto, do której dolicza się VAT.",
      "paymentMethod":"Przelew","paymentDays":14},
    "acceptance":{"criterion":"Protokół podpisany przez obie strony","days":5},
    "options":{"confidentiality":true,"termination":true},
    "history":[],"notes":"Umowa demonstracyjna."})",
                                              "demo draft");
  return kit::JsonObjectBuilder(content)
      .set("draftId", draftId)
      .set("template", contracts_b2b::builtInContractTemplate())
      .build();
}

// The demo owner's kept sheet parts: a flange and a mounting foot, each with the files of a DXF delivery
// (the member keeps none: results are their owner's only).
void seedSheetHistory(FakeBackend& backend) {
  const char* const templates[] = {"flange", "foot"};
  const char* const names[] = {"Kołnierz DN80", "Stopa montażowa"};
  const char* const kept[] = {"2026-11-18T09:30:00.000000Z", "2026-11-22T13:05:00.000000Z"};
  for (std::size_t i = 0; i < std::size(templates); ++i) {
    const Json blank = sheet_metal::SheetSpecification::blank().asVersion4().toJson();
    const Json part = kit::JsonObjectBuilder(sheet_metal::sheetTemplate(templates[i], blank))
                          .set("partId", demo::kOwnerSheetPartIds[i])
                          .set("name", names[i])
                          .set("revision", 3)
                          .build();
    const SheetDelivery delivery = sheetDelivery(Json{{"specification", part}});
    const std::vector<Json> files = storedFiles(delivery.files);
    const std::string resultId = demo::kOwnerSheetResultIds[i];
    storeResult(backend, demo::kOwnerId, "sheet_metal", "2.1.3", resultId, resultId, files,
                Json{{"toolKey", "sheet_metal"},
                     {"storageMode", "archived"},
                     {"specification", delivery.specification},
                     {"document", delivery.document}},
                resultId);
    updateRows(
        backend, kResults, [&](const Json& r) { return textOf(r, "id") == resultId; },
        [&](Json row) { return kit::JsonObjectBuilder(row).set("created_at", kept[i]).build(); });
  }
}

void seedTools(FakeBackend& backend) {
  // Each with the revision the operator's policy command expects; the contract tool's sale still awaits
  // approval, the document export has no approved release yet.
  backend.setTable(kPolicies, Json::array({Json{{"id", "7a000000-0000-4000-8000-000000000001"},
                                                {"tool_key", "demo_text_stats"},
                                                {"access_mode", "public_free"},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000002"},
                                                {"tool_key", "demo_text_report"},
                                                {"access_mode", "paid"},
                                                {"credit_price", 5},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000003"},
                                                {"tool_key", "sheet_metal"},
                                                {"access_mode", "paid"},
                                                {"credit_price", 10},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000004"},
                                                {"tool_key", "contracts_b2b"},
                                                {"public_sale_allowed", false},
                                                {"access_mode", "paid"},
                                                {"credit_price", 10},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000005"},
                                                {"tool_key", "dxf_step_preflight"},
                                                {"access_mode", "paid"},
                                                {"credit_price", 3},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000006"},
                                                {"tool_key", kDrawingTool},
                                                {"access_mode", "paid"},
                                                {"credit_price", 5},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000007"},
                                                {"tool_key", "dxf_to_document"},
                                                {"installed", false},
                                                {"access_mode", "paid"},
                                                {"credit_price", 2},
                                                {"revision", 1}},
                                           Json{{"id", "7a000000-0000-4000-8000-000000000008"},
                                                {"tool_key", kPhotoTool},
                                                {"access_mode", "paid"},
                                                {"credit_price", 4},
                                                {"revision", 1}}}));
  backend.setTable(kDxfDocumentSources, Json::array());
  backend.setTable(kOperations, Json::array());
  backend.setTable(kResults, Json::array());
  backend.setTable(kFreeRunCounts, Json::array());
  seedCreatorDemo(backend);
  backend.setTable(kCreatorRequestsTable, Json::array());
  // Each demo person sees three: their own and the organization's two.
  struct DemoDraft {
    const char* id;
    const char* owner;
    const char* organization;
    const char* notes;
    const char* updatedAt;
  };
  constexpr DemoDraft kDemoDrafts[] = {
      {demo::kMemberContractDraftId, demo::kMemberId, nullptr, "Umowa demonstracyjna.",
       "2026-12-01T09:00:00Z"},
      {demo::kOrganizationContractDraftId, demo::kOwnerId, demo::kOrganizationId, "Umowa demonstracyjna.",
       "2026-12-02T09:00:00Z"},
      {demo::kOrganizationSecondContractDraftId, demo::kOwnerId, demo::kOrganizationId,
       "Przegląd roczny — projekt do uzgodnienia.", "2026-12-04T15:30:00Z"},
      {demo::kOwnerContractDraftId, demo::kOwnerId, nullptr, "Projekt prywatny właściciela.",
       "2026-12-05T07:45:00Z"}};
  kit::JsonArrayBuilder drafts;
  for (const DemoDraft& d : kDemoDrafts) {
    const Json draft = kit::JsonObjectBuilder(demoContractDraft(d.id)).set("notes", d.notes).build();
    drafts.push(Json{{"id", d.id},
                     {"owner_id", d.owner},
                     {"organization_id", d.organization ? Json(d.organization) : Json()},
                     {"request_id", nullptr},
                     {"revision", 0},
                     {"draft", draft},
                     {"updated_at", d.updatedAt}});
  }
  backend.setTable(kContractDrafts, std::move(drafts).build());
  seedDrawingDrafts(backend);
  seedPhotoDrafts(backend);
  seedSheetHistory(backend);
}

void installTools(FakeBackend& backend) {
  FakeBackend* b = &backend;
  // Public: a guest reads it before running a free tool.
  backend.onRpc("get_public_tool_execution_policy", [b](const Json& params, const CallContext&) {
    const std::optional<Json> policy = policyOf(*b, requiredTextParam(params, "tool_key_input"));
    return Json{{"accessMode", policy ? (*policy)["access_mode"] : Json("unavailable")}};
  });
  backend.onRpc("start_my_tool_operation", [b](const Json& params, const CallContext& context) {
    return startOperation(*b, params, context);
  });
  backend.onRpc("get_my_tool_operation", [b](const Json& params, const CallContext& context) {
    return readOperation(*b, params, context);
  });
  backend.onRpc("cancel_my_tool_operation", [b](const Json& params, const CallContext& context) {
    return cancelOperation(*b, params, context);
  });
  backend.onRpc("get_my_tool_result", [b](const Json& params, const CallContext& context) {
    return readResult(*b, params, context);
  });
  backend.onFunction("tool-products", [b](const kit::http::Request& request, const CallContext& context) {
    return toolProducts(*b, request, context);
  });
  backend.onFunction("personal-tool-results",
                     [b](const kit::http::Request& request, const CallContext& context) {
                       return personalResults(*b, request, context);
                     });
}

}  // namespace

LocalArea toolsArea() {
  return {.name = "tools", .seed = seedTools, .install = installTools};
}

}  // namespace talvaris::localbackend
