// The contracts tool's input, output and export checks.
#include "src/tools/contracts_b2b/contract_checks.h"

#include <algorithm>
#include <functional>
#include <set>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

// Any refusal inside a check; the check turns it into its one issue.
struct Refused {};

// The throw ends the whole check at the first rule that fails, so later lines may rely on what
// earlier ones established.
void need(bool holds) {
  if (!holds) throw Refused{};
}

// A missing key, a null value and a non-object parent all read as null, so lookups can be chained
// without tests in between. The result refers into `object`, which must outlive it.
const Json& member(const Json& object, std::string_view key) {
  static const Json none;
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  return value == nullptr ? none : *value;
}

// Callers here drop the result and use it only to require a string; an empty one passes.
std::string text(const Json& value) {
  need(value.isString());
  return std::string(value.asString());
}

// Goes by the JSON kind, so 1.0 and "1" are both refused where 1 passes. It stands before every
// `asInt()` in these checks.
bool isWhole(const Json& value) {
  return value.kind() == Json::Kind::integer;
}

// Catches everything because refusals come in several types: `Refused` from `need`, and whatever
// the document readers, the descriptor rules or the Base64 decoder throw. The caller learns the
// code but not which rule failed.
ToolValidationResult judged(const std::function<void()>& check, const char* code) {
  try {
    check();
    return ToolValidationResult::valid();
  } catch (...) {
    return ToolValidationResult::invalid({{code, std::nullopt}});
  }
}

// The five descriptor members, all required, through the descriptor's own rules.
ToolArtifactDescriptor descriptorOf(const Json& descriptor) {
  return toolArtifactDescriptorOf(descriptor);
}

// The one manifest file entry named like the descriptor, equal in hash, length and type.
void matchesManifestEntry(const Json& entries, const ToolArtifactDescriptor& descriptor) {
  // Counting instead of stopping at the first match refuses both a file the manifest leaves out
  // (0) and one it lists twice (2).
  int found = 0;
  for (const Json& entry : entries.elements()) {
    if (!(member(entry, "name").isString() && member(entry, "name").asString() == descriptor.safeFileName()))
      continue;
    ++found;
    // Comparing as `Json` also refuses a hash that is missing or not a string, with no separate
    // kind test.
    need(member(entry, "sha256") == Json(descriptor.sha256()));
    need(isWhole(member(entry, "byteLength")) &&
         member(entry, "byteLength").asInt() == descriptor.byteLength());
    need(member(entry, "mimeType") == Json(descriptor.mimeType()));
  }
  need(found == 1);
}

std::string canonicalOf(const Json& value) {
  return canonicalize(value);
}

// The expected bases are derived again from the draft, and the manifest must hold exactly those,
// in any order. A draft that yields none still needs an empty list; a missing member is refused.
void checkIdentityBases(const Json& manifest, const Json& draft) {
  const std::vector<Json> expected = contractIdentityBases(draft);
  const Json& bases = member(manifest, "identityBases");
  need(bases.isArray() && bases.size() == expected.size());
  std::set<std::string> roles;
  for (const Json& basis : bases.elements()) {
    need(basis.isObject());
    // The canonical text serves as the set key, so a role of any JSON kind can be compared. A
    // second basis with the same role is refused here.
    need(roles.insert(canonicalOf(member(basis, "role"))).second);
  }
  for (const Json& entry : expected) {
    int found = 0;
    for (const Json& basis : bases.elements()) {
      if (member(basis, "role") != entry["role"]) continue;
      ++found;
      // Compares the whole basis, so an extra member or a differing hash is refused, while the
      // order of its keys doesn't matter.
      need(canonicalOf(basis) == canonicalOf(entry));
    }
    need(found == 1);
  }
}

// Covers two shapes. An engine answer needs a readable draft and at most a `draftRef`; a delivery
// goes on to its two files and a manifest that must agree with both the files and the draft.
void checkDraftOutput(const Json& output) {
  const Json& draftJson = member(output, "draft");
  need(draftJson.isObject());
  const ContractDraft draft = ContractDraft::parse(draftJson);
  const Json& ref = member(output, "draftRef");
  // The reference is optional and checked for form only: revision 0 passes, -1 doesn't.
  if (!ref.isNull()) {
    need(ref.isObject() && member(ref, "draftId").isString() && isWhole(member(ref, "revision")) &&
         member(ref, "revision").asInt() >= 0);
  }
  // Either key alone marks a delivery, so an output with a `resultId` but no artifacts goes on and
  // is refused instead of passing as an engine answer.
  if (!output.contains("artifacts") && !output.contains("resultId")) return;
  text(member(output, "resultId"));
  text(member(output, "operationId"));
  const Json& artifacts = member(output, "artifacts");
  need(artifacts.isArray() && artifacts.size() == 2);
  std::vector<ToolArtifactDescriptor> descriptors;
  for (const Json& artifact : artifacts.elements()) {
    ToolArtifactDescriptor descriptor = descriptorOf(member(artifact, "descriptor"));
    const Json& encoded = member(artifact, "bytesBase64");
    need(encoded.isString());
    const std::string bytes = kit::base64Decode(encoded.asString());
    // Length and hash are taken from the decoded bytes, so the descriptor is tested against the
    // content itself.
    need(static_cast<std::int64_t>(bytes.size()) == descriptor.byteLength());
    need(kit::sha256Hex(std::string_view(bytes)) == descriptor.sha256());
    // Compares with the files already accepted, so the two differ pairwise in type, name and id.
    // With the type test that follows, this leaves exactly one PDF and one DOCX.
    for (const ToolArtifactDescriptor& before : descriptors) {
      need(before.mimeType() != descriptor.mimeType() && before.safeFileName() != descriptor.safeFileName() &&
           before.artifactId() != descriptor.artifactId());
    }
    descriptors.push_back(std::move(descriptor));
  }
  const auto hasMime = [&](const char* mime) {
    return std::any_of(descriptors.begin(), descriptors.end(),
                       [&](const ToolArtifactDescriptor& d) { return d.mimeType() == mime; });
  };
  need(hasMime(kPdfMime) && hasMime(kDocxMime));
  const Json& manifest = member(output, "bundleManifest");
  need(manifest.isObject());
  need(member(manifest, "schemaId") == Json("talvaris.contract_bundle"));
  need(isWhole(member(manifest, "schemaVersion")) && member(manifest, "schemaVersion").asInt() == 1);
  // The hash is recomputed from the parsed draft, which ties the manifest to the draft in this
  // same output.
  need(member(manifest, "inputHash") == Json(toolInputHash(draft.json())));
  need(member(manifest, "draftId") == Json(draft.id()));
  need(isWhole(member(manifest, "revision")) && member(manifest, "revision").asInt() == draft.revision());
  need(member(manifest, "status") == Json(draft.testOnly() ? "test_only" : "final"));
  checkIdentityBases(manifest, draft.json());
  const Json& entries = member(manifest, "artifacts");
  // Equal counts, distinct file names and exactly one match per file together rule out a spare
  // entry. With two files and two entries, one of them unknown, some file finds no match.
  need(entries.isArray() && entries.size() == artifacts.size());
  need(member(member(manifest, "template"), "sha256") == draft.json()["template"]["sha256"]);
  for (const ToolArtifactDescriptor& descriptor : descriptors) matchesManifestEntry(entries, descriptor);
}

// The document counterpart of `checkDraftOutput`: manifest schema 2, and 2 to 16 files that may
// share a type. The manifest is checked against the document before any file is decoded.
void checkCreatorOutput(const Json& output) {
  const Json& documentJson = member(output, "document");
  need(documentJson.isObject());
  const CreatorDocument document = CreatorDocument::parse(documentJson);
  const Json& resource = member(output, "protectedResourceRef");
  need(resource.isObject() && member(resource, "kind") == Json("contract_document") &&
       member(resource, "documentId") == Json(document.id()) && isWhole(member(resource, "revision")) &&
       member(resource, "revision").asInt() == document.revision());
  const Json& artifacts = member(output, "artifacts");
  const Json& manifest = member(output, "bundleManifest");
  need(artifacts.isArray() && manifest.isObject());
  text(member(output, "resultId"));
  text(member(output, "operationId"));
  need(artifacts.size() >= 2 && artifacts.size() <= 16);
  need(member(manifest, "schemaId") == Json("talvaris.contract_bundle"));
  need(isWhole(member(manifest, "schemaVersion")) && member(manifest, "schemaVersion").asInt() == 2);
  need(member(manifest, "documentId") == Json(document.id()));
  need(isWhole(member(manifest, "revision")) && member(manifest, "revision").asInt() == document.revision());
  need(member(manifest, "inputHash") == Json(toolInputHash(document.json())));
  need(member(manifest, "mode") == document.json()["mode"]);
  need(member(manifest, "pageFormat") == Json("A4"));
  need(member(manifest, "semanticContentDigest").isString());
  // Canonical text makes the order of the keys irrelevant.
  need(member(manifest, "templateRef").isObject() &&
       canonicalOf(member(manifest, "templateRef")) == canonicalOf(document.json()["templateRef"]));
  const Json& status = member(manifest, "status");
  need(status == Json("test_only") || status == Json("draft") || status == Json("prepared_for_signature"));
  // The rule runs one way: this status needs a document with that lifecycle, but such a document
  // may still be delivered as "draft" or "test_only".
  if (status == Json("prepared_for_signature"))
    need(document.json()["lifecycle"] == Json("prepared_for_signature"));
  const Json& entries = member(manifest, "artifacts");
  need(entries.isArray() && entries.size() == artifacts.size());
  std::int64_t total = 0;
  std::vector<ToolArtifactDescriptor> descriptors;
  for (const Json& artifact : artifacts.elements()) {
    ToolArtifactDescriptor descriptor = descriptorOf(member(artifact, "descriptor"));
    const Json& encodedJson = member(artifact, "bytesBase64");
    need(encodedJson.isString());
    const std::string_view encoded = encodedJson.asString();
    // The decoded size is known before decoding; the total stops before the bytes are hashed.
    need(encoded.size() % 4 == 0);
    // Four characters carry three bytes, less one per "=". Eight characters ending in "==" give 6
    // - 2 = 4 bytes. Ignoring the padding would count up to two bytes too many per file and refuse
    // bundles right at the limit.
    const std::int64_t padding = encoded.ends_with("==") ? 2 : encoded.ends_with("=") ? 1 : 0;
    total += static_cast<std::int64_t>(encoded.size() / 4 * 3) - padding;
    // The running total is tested before this file is decoded, so an oversized bundle stops at the
    // file that crosses the limit.
    need(total <= kCreatorBundleByteLimit);
    const std::string bytes = kit::base64Decode(encoded);
    need(static_cast<std::int64_t>(bytes.size()) == descriptor.byteLength());
    need(kit::sha256Hex(std::string_view(bytes)) == descriptor.sha256());
    // The type is left out here, unlike in a draft delivery, because a bundle may hold several
    // PDFs.
    for (const ToolArtifactDescriptor& before : descriptors) {
      need(before.safeFileName() != descriptor.safeFileName() &&
           before.artifactId() != descriptor.artifactId());
    }
    matchesManifestEntry(entries, descriptor);
    descriptors.push_back(std::move(descriptor));
  }
  const auto hasMime = [&](const char* mime) {
    return std::any_of(descriptors.begin(), descriptors.end(),
                       [&](const ToolArtifactDescriptor& d) { return d.mimeType() == mime; });
  };
  need(hasMime(kPdfMime) && hasMime(kDocxMime));
}

constexpr std::string_view kOperations[] = {"createDraft", "applyChanges", "validate", "deliver",
                                            "contract.export.deliver"};

// Checks the envelope first, then the payload as the operation needs it: an export carries a
// document, "createDraft" just an object, and the other three a draft.
void checkInput(const Json& input) {
  const Json& request = member(input, "request");
  need(request.isObject());
  const Json& payload = member(request, "payload");
  need(payload.isObject());
  need(isWhole(member(request, "apiVersion")) && member(request, "apiVersion").asInt() == 1);
  const Json& operation = member(request, "operation");
  need(operation.isString() && std::find(std::begin(kOperations), std::end(kOperations),
                                         operation.asString()) != std::end(kOperations));
  // The hash covers the payload alone, so a change to `requestId` or `expectedRevision` doesn't
  // make it stale.
  need(member(request, "inputHash") == Json(toolInputHash(payload)));
  need(member(request, "requestId").isString() && isWhole(member(request, "expectedRevision")));
  const std::string_view name = operation.asString();
  if (name == "contract.export.deliver") {
    const Json& exportInput = member(payload, "input");
    need(exportInput.isObject() && member(exportInput, "document").isObject());
    // The parsed document is dropped; the call is here for what it throws on a document it can't
    // read.
    CreatorDocument::parse(exportInput["document"]);
    need(isWhole(member(exportInput, "schemaVersion")) && member(exportInput, "schemaVersion").asInt() == 2);
  } else if (name != "createDraft") {
    need(member(payload, "draft").isObject());
    ContractDraft::parse(payload["draft"]);
  }
}

}  // namespace

ToolValidationResult validateContractInput(const Json& input) {
  return judged([&] { checkInput(input); }, "contracts.invalid_input");
}

ToolValidationResult validateContractOutput(const Json& output) {
  // An object under "document" selects the shape. With a null or a list there, the output is
  // judged as a draft output and needs a readable "draft".
  if (member(output, "document").isObject()) return validateCreatorOutput(output);
  return judged([&] { checkDraftOutput(output); }, "contracts.invalid_output");
}

ToolValidationResult validateCreatorOutput(const Json& output) {
  return judged([&] { checkCreatorOutput(output); }, "contracts.invalid_output");
}

// Reads only the "artifacts" list, so it serves draft and document deliveries alike, and an empty
// list gives no files. It compares no hashes or lengths; that belongs to the output checks.
std::vector<ToolExportFile> contractExportFiles(const Json& payload) {
  const Json& artifacts = member(payload, "artifacts");
  if (!artifacts.isArray()) throw kit::FormatError("contract result: artifacts must be a list");
  std::vector<ToolExportFile> files;
  for (const Json& artifact : artifacts.elements()) {
    const Json& descriptor = member(artifact, "descriptor");
    const Json& bytes = member(artifact, "bytesBase64");
    if (!descriptor.isObject() || !bytes.isString() || !member(descriptor, "safeFileName").isString() ||
        !member(descriptor, "mimeType").isString()) {
      throw kit::FormatError("contract result: an artifact needs a descriptor and its bytes");
    }
    const std::string decoded = kit::base64Decode(bytes.asString());
    files.emplace_back(std::vector<std::uint8_t>(decoded.begin(), decoded.end()),
                       std::string(descriptor["mimeType"].asString()),
                       std::string(descriptor["safeFileName"].asString()));
  }
  return files;
}

// Doesn't validate the operation: an unknown or missing one gets "contract_engine", and
// `validateContractInput` is what refuses it.
std::string contractRequiredService(const Json& input) {
  const Json& request = member(input, "request");
  if (!request.isObject()) throw kit::FormatError("contract input: request must be an object");
  const Json& operation = member(request, "operation");
  const bool delivers = operation.isString() && (operation.asString() == "deliver" ||
                                                 operation.asString() == "contract.export.deliver");
  return delivers ? "capability_execution" : "contract_engine";
}

}  // namespace talvaris::contracts_b2b
