// Small valid documents of the contract tool for its tests, and a setter of nested members.
//
//   const kit::Json draft = changed(testDraft(), {"term", "endDate"}, "2023-02-29");
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/tools/contracts_b2b/contract_checks.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b::testing {

// Builds small valid documents and derives variants from them by copying, so no test can disturb
// another. The pieces nest: an identity goes into an import, an import into a draft, and a draft
// or creator document into an executor's output. Artifacts and manifest of an output are computed
// from the same list of files, which keeps their digests and lengths in agreement when a test
// passes other files or another document.
inline constexpr const char* kProviderPartyId = "8f3c2a10-4b5d-4e6f-9a7b-1c2d3e4f5a6b";
// Differs from the provider's id so that both parties can stand on one directory page, where ids
// may not repeat.
inline constexpr const char* kCustomerPartyId = "1d2e3f40-5a6b-4c7d-8e9f-a0b1c2d3e4f5";
inline constexpr const char* kImportId = "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// `value` put at `path` (the last key set, created when missing); an absent value (kit::Json() with
// `remove`) drops the member.
inline kit::Json changed(const kit::Json& json, std::vector<std::string> path, kit::Json value,
                         bool remove = false) {
  // An empty path stands for the whole document, so the value replaces it, and the remove flag has
  // no effect.
  if (path.empty()) return value;
  // A copy, because the next line erases the element it came from.
  const std::string key = path.front();
  path.erase(path.begin());
  // The builder starts from the members of json and leaves json itself as it was, so siblings of
  // the changed member are kept.
  kit::JsonObjectBuilder builder(json);
  if (path.empty()) {
    if (remove) {
      builder.remove(key);
    } else {
      builder.set(key, std::move(value));
    }
  } else {
    // For {"term", "endDate"} the first call takes "term" and calls itself on json["term"] with
    // {"endDate"}; that call sets the date, and the new term object is put back under "term". Path
    // parts are member names, so an element of a list is changed by setting a whole new list.
    builder.set(key, changed(json[key], std::move(path), std::move(value), remove));
  }
  return builder.build();
}

// Not the same as setting null: a page's null nextId is accepted when nothing follows, but a page
// without the key is refused.
inline kit::Json without(const kit::Json& json, std::vector<std::string> path) {
  return changed(json, std::move(path), kit::Json(), true);
}

// Both arguments are pasted into the JSON text without escaping, so they must hold no quotes or
// backslashes.
inline kit::Json testIdentity(const char* partyId = kProviderPartyId, const char* kind = "organization") {
  return kit::Json::parse(R"({"schemaVersion":1,"partyId":")" + std::string(partyId) +
                          R"(","revision":2,"kind":")" + kind +
                          R"(","source":"registry","state":"verified","accountLinked":false,
    "contentSha256":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    "observedAt":"2026-03-01T10:00:00Z","fieldAuthority":{"displayName":"registry"},
    "fields":{"displayName":"Kłodzkie Usługi sp. z o.o.",
      "identifiers":[{"namespace":"NIP","role":"tax","value":"5250001009","verified":true}],
      "registeredAddress":{"line1":"ul. Długa 5","line2":null,"postalCode":"00-001","city":"Warszawa","country":"PL"},
      "countryCode":"PL"}})");
}

// Sets the six keys the reader demands and no more. The snapshot is taken as given, without being
// read, so a test can wrap a faulty one.
inline kit::Json testImport(const kit::Json& snapshot = testIdentity(), const char* importId = kImportId) {
  return kit::JsonObjectBuilder()
      .set("schemaId", "talvaris.party_import")
      .set("schemaVersion", 1)
      .set("importId", importId)
      .set("projectionSha256", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")
      .set("capturedAt", "2026-03-01T10:05:00Z")
      .set("partySnapshot", snapshot)
      .build();
}

inline kit::Json testDraft() {
  const kit::Json draft = kit::Json::parse(R"({"draftId":"7c9e6679-7425-40de-944b-e07fc1f90ae7",
    "schemaId":"talvaris.contract_draft","schemaVersion":1,"revision":0,"parentRevision":null,
    "parties":{
      "provider":{"kind":"organization","displayName":"Kłodzkie Usługi sp. z o.o.",
        "addressLines":["ul. Długa 5","00-001 Warszawa"],"registrationIdentifier":"NIP 5250001009","contact":"",
        "partyId":null},
      "customer":{"kind":"person","displayName":"Zofia Żółkiewska","addressLines":["ul. Krótka 1, 50-001 Wrocław"],
        "registrationIdentifier":null,"contact":"zofia@example.com"}},
    "services":[{"description":"Przegląd instalacji chłodniczej","deliverable":"Protokół z przeglądu"}],
    "term":{"startDate":"2026-04-01","indefinite":false,"endDate":"2026-12-31"},
    "remuneration":{"amountDecimal":"1500.50","currency":"PLN","taxFacts":"Wykonawca jest czynnym podatnikiem VAT.",
      "paymentMethod":"Przelew na rachunek wykonawcy","paymentDays":14},
    "acceptance":{"criterion":"Protokół podpisany bez zastrzeżeń","days":7},
    "options":{"confidentiality":true,"termination":false},
    "history":[],"notes":null})");
  // The template is put in from the built-in descriptor and not written out above, so its id,
  // version and digest follow the constants the reader compares with.
  return changed(draft, {"template"}, builtInContractTemplate());
}

// The test draft whose provider and customer both come from the directory.
inline kit::Json testImportedDraft() {
  // The party id has to be set along with the import, as the reader refuses an import whose
  // snapshot belongs to another party.
  kit::Json draft = changed(testDraft(), {"parties", "provider", "partyId"}, kProviderPartyId);
  draft = changed(draft, {"parties", "provider", "canonicalImport"}, testImport());
  draft = changed(draft, {"parties", "customer", "partyId"}, kCustomerPartyId);
  // The snapshot is made a "person" to match the customer's kind, and the import gets an id of its
  // own. The snapshot keeps the default display name, which differs from the customer's in the
  // draft; the reader accepts that.
  return changed(
      draft, {"parties", "customer", "canonicalImport"},
      testImport(testIdentity(kCustomerPartyId, "person"), "6b2c3d4e-5f6a-4b7c-9d8e-0f1a2b3c4d5e"));
}

inline kit::Json testCreatorDocument() {
  return kit::Json::parse(R"({"schemaVersion":2,"documentId":"doc-4f1","revision":3,
    "contractTypeId":"pl.business.b2b_services","mode":"draft","lifecycle":"draft",
    "ownerScope":{"kind":"person","id":"u-1"},"documentLanguage":"pl","jurisdiction":"PL",
    "templateRef":{"templateId":"pl.business.b2b_services","version":"2.0.0",
      "sha256":"cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"},
    "fields":{"/document/notes":{"state":"provided","value":"Serwis","confirmed":true,
      "provenance":{"kind":"user_input"}}},
    "clauseSelections":[],"attachmentRefs":[],"entityLinks":[]})");
}

// Holds what the descriptor, the manifest entry and the artifact are computed from. The id is the
// artifact's, not a file name.
struct TestFile {
  std::string id;
  std::string name;
  std::string mime;
  std::string bytes;
};

inline std::vector<TestFile> testFiles() {
  // The bytes only have to be known and different: 22 for the first file and 16 for the second.
  return {{"contract-pdf", "umowa.pdf", kPdfMime, "%PDF-1.7 test contract"},
          {"contract-docx", "umowa.docx", kDocxMime, "PK test contract"}};
}

// Digest and length are computed from the bytes, so a test that alters a file's bytes still gets a
// matching descriptor. A test that needs a mismatch has to change the result.
inline kit::Json testDescriptor(const TestFile& file) {
  return kit::JsonObjectBuilder()
      .set("artifactId", file.id)
      .set("safeFileName", file.name)
      .set("mimeType", file.mime)
      .set("sha256", kit::sha256Hex(std::string_view(file.bytes)))
      .set("byteLength", static_cast<std::int64_t>(file.bytes.size()))
      .build();
}

inline kit::Json testManifestFiles(const std::vector<TestFile>& files) {
  kit::JsonArrayBuilder entries;
  for (const TestFile& file : files) {
    // Going through the descriptor keeps both views equal. The manifest calls safeFileName "name"
    // and leaves out the artifact id.
    const kit::Json d = testDescriptor(file);
    entries.push(kit::Json{{"name", d["safeFileName"]},
                           {"sha256", d["sha256"]},
                           {"byteLength", d["byteLength"]},
                           {"mimeType", d["mimeType"]}});
  }
  return std::move(entries).build();
}

// The manifest a backend reports for a draft delivery of `files`.
inline kit::Json testBundleManifest(const kit::Json& draftJson,
                                    const std::vector<TestFile>& files = testFiles()) {
  // Reads the draft first, so a draft that is not valid throws here and yields no manifest.
  const ContractDraft draft = ContractDraft::parse(draftJson);
  kit::JsonArrayBuilder bases;
  // A draft without imports adds nothing, and the manifest then carries an empty list.
  for (const kit::Json& basis : contractIdentityBases(draft.json())) bases.push(basis);
  // Hash, id, revision, status and template digest are taken from the draft just read, so a
  // changed draft gives a manifest that fits it.
  return kit::JsonObjectBuilder()
      .set("schemaId", "talvaris.contract_bundle")
      .set("schemaVersion", 1)
      .set("inputHash", toolInputHash(draft.json()))
      .set("draftId", draft.id())
      .set("revision", draft.revision())
      .set("status", draft.testOnly() ? "test_only" : "final")
      .set("identityBases", std::move(bases).build())
      .set("template", kit::Json{{"sha256", draft.json()["template"]["sha256"]}})
      .set("artifacts", testManifestFiles(files))
      .build();
}

inline kit::Json testArtifacts(const std::vector<TestFile>& files) {
  kit::JsonArrayBuilder artifacts;
  for (const TestFile& file : files)
    artifacts.push(kit::Json{{"descriptor", testDescriptor(file)},
                             {"bytesBase64", kit::base64Encode(std::string_view(file.bytes))}});
  return std::move(artifacts).build();
}

// What the executor returns for a delivered draft.
inline kit::Json testDeliveryOutput(const kit::Json& draft,
                                    const std::vector<TestFile>& files = testFiles()) {
  // The same files go to the artifacts and to the manifest. The draft must be valid, because the
  // manifest reads it.
  return kit::JsonObjectBuilder()
      .set("draft", draft)
      .set("resultId", "22222222-2222-4222-8222-222222222222")
      .set("operationId", "11111111-1111-4111-8111-111111111111")
      .set("artifacts", testArtifacts(files))
      .set("bundleManifest", testBundleManifest(draft, files))
      .build();
}

// What the executor returns for a delivered creator document.
inline kit::Json testCreatorOutput(const kit::Json& document = testCreatorDocument(),
                                   const std::vector<TestFile>& files = testFiles()) {
  // Unlike the draft's output, the document is not read here, so a faulty one can be wrapped. The
  // reference and the manifest copy its id and revision, and the manifest also its mode and
  // templateRef, so they follow a changed document; the status stays "test_only" whatever the
  // document says.
  return kit::JsonObjectBuilder()
      .set("document", document)
      .set("protectedResourceRef", kit::Json{{"kind", "contract_document"},
                                             {"documentId", document["documentId"]},
                                             {"revision", document["revision"]}})
      .set("resultId", "22222222-2222-4222-8222-222222222222")
      .set("operationId", "11111111-1111-4111-8111-111111111111")
      .set("artifacts", testArtifacts(files))
      .set("bundleManifest", kit::JsonObjectBuilder()
                                 .set("schemaId", "talvaris.contract_bundle")
                                 .set("schemaVersion", 2)
                                 .set("documentId", document["documentId"])
                                 .set("revision", document["revision"])
                                 .set("inputHash", toolInputHash(document))
                                 .set("mode", document["mode"])
                                 .set("pageFormat", "A4")
                                 .set("semanticContentDigest", "sem-1")
                                 .set("templateRef", document["templateRef"])
                                 .set("status", "test_only")
                                 .set("artifacts", testManifestFiles(files))
                                 .build())
      .build();
}

}  // namespace talvaris::contracts_b2b::testing
