// The project parts area of the local stand-in backend: the parts of the demo projects with their history,
// tool-result snapshots and CAD reviews; the five part calls; the "project-part-results" function (a file
// of a part's retained tool result, in Base64 with its descriptor) and the "compare-cad" operation of
// "project-documents" (a generated one-page PDF report with the chosen verdict, kept so that a report
// attached later is known to belong to these versions of this part). The demo owner's own tool results
// (drawing-to-DXF and sheet metal, in the tools area's history) are the candidates a part is made from;
// attaching one the organization does not keep yet copies its files into the organization's storage and
// charges them to its file budget (P5175 none, P5176 full).
// Reads need "projects.view"; part commands, the results and the comparison "projects.manage"; archiving
// and restoring "projects.archive"; approving a ready review "projects.cad_approve" (owners hold every
// capability). An archived project takes no change, an archived part only its restore; every command is
// replayed under its request id and checked against the part's revision (40001).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/areas/project_parts.h"
#include "localbackend/areas/project_rows.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace project_parts_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// The part row holds the current state, and a command ends by storing its snapshot as a version
// and its reply under the request id. A part's output is a snapshot kept per organization, built
// from a personal tool result and its source row, with the files copied between two buckets. CAD
// evidence goes through the report table: the comparison stores the hash of the PDF it makes, and
// attaching a review later looks that hash up. Seeding and commands share the same helpers, so
// demo rows and rows made by calls have the same shape.
constexpr const char* kParts = "project_parts";
constexpr const char* kVersions = "project_part_versions";
constexpr const char* kCommands = "project_part_commands";
constexpr const char* kRetained = "project_part_retained_results";
constexpr const char* kSources = "project_part_result_sources";
constexpr const char* kReports = "project_part_cad_reports";
constexpr const char* kVerdicts = "project_part_cad_verdicts";
constexpr const char* kToolResults = "tool_results";  // the tools area's personal result history
// Objects here are keyed owner/result/artifact, those of the part bucket
// organization/result/artifact. Seeding, copying and downloading each build these paths
// themselves, so a change of the layout has to reach all three.
constexpr const char* kPersonalBucket = "personal-tool-results";
constexpr const char* kPartBucket = "project-part-results";
constexpr const char* kDocumentRows = "project_documents";                 // the documents area's
constexpr const char* kDocumentVersionRows = "project_document_versions";  // the documents area's
// The number of parts on one page of the list; a cursor leads to the rest.
constexpr std::size_t kPage = 50;
// The history has no cursor, so this is the most a caller can see of it.
constexpr std::size_t kHistory = 100;

// Decides which tools' results may become parts. The candidate list and the check of a single
// result both ask here, so what is offered and what is accepted stay the same.
bool isReusableTool(const std::string& key) {
  return key == "drawing_to_dxf" || key == "sheet_metal";
}

// The demo ids come from a fixed prefix and a number, so seeding can write a row and find it again
// by the same number. The project prefix has to match the project rows seeded elsewhere.
std::string partsDemoProjectId(int n) {
  return demoUuid("b2d4f6a8-0c1e", n);
}
std::string demoPartId(int n) {
  return demoUuid("e1a3c5b7-9d2f", n);
}
std::string demoResultId(int n) {
  return demoUuid("f3b5d7a9-1c4e", n);
}
// Numbers 3 and 4 are read as the project's drawing and model, and 40 is taken by the report filed
// here.
std::string demoDocumentRowId(int n) {
  return demoUuid("c8e0a2b4-6d8f", n);
}

// --- Rows -------------------------------------------------------------------------------------------------

std::optional<Json> partRow(const FakeBackend& backend, const std::string& projectId,
                            const std::string& partId) {
  // The project is part of the lookup, so a part id of another project counts as absent. Callers
  // turn that into their own refusal: 42501 in the calls, 22023 in the comparison.
  return rowOf(backend, kParts, partId, "project_id", projectId);
}

// Answers whether the caller has a right, where requireCapability refuses. An owner has every
// right without a lookup, a member those listed for them, and other roles have none.
bool holds(const FakeBackend& backend, const CallContext& context, const std::string& organization,
           const char* capability) {
  // Comes first because the membership lookup dereferences the user id.
  if (!context.userId) return false;
  const MembershipOf mine = membershipOf(backend, *context.userId, organization);
  if (mine.role == "owner") return true;
  if (mine.role != "member") return false;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, *context.userId, organization);
  return std::find(keys.begin(), keys.end(), capability) != keys.end();
}

// The part as the calls answer it (canApproveCad for the caller).
Json partJsonOf(const FakeBackend& backend, const CallContext& context, const Json& row) {
  // The result depends on the caller as well as on the row: canApproveCad is true just for someone
  // who holds the approval right while the review is "ready". The same part can therefore read
  // differently for two people.
  const std::string organization = textOf(row, "organization_id");
  const Json& review = row["cad_review"];
  // A part without CAD evidence has null here, so the type is checked before the state is read.
  const bool ready = review.isObject() && textOf(review, "state") == "ready";
  return Json{{"schemaVersion", 1},
              {"partId", row["id"]},
              {"organizationId", row["organization_id"]},
              {"projectId", row["project_id"]},
              {"revision", row["revision"]},
              {"name", row["name"]},
              {"quantity", row["quantity"]},
              {"material", row["material"]},
              {"thickness", row["thickness"]},
              {"notes", row["notes"]},
              {"outputReference", row["output_reference"]},
              {"output", row["output"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]},
              {"archivedAt", row["archived_at"]},
              {"cadReview", review},
              {"canApproveCad", ready && holds(backend, context, organization, "projects.cad_approve")}};
}

// Call this after the row has its new revision and updated_at, since the version takes both from
// it. The snapshot is the part as the acting caller sees it, canApproveCad included.
void keepVersion(FakeBackend& backend, const CallContext& context, const Json& row) {
  appendRow(backend, kVersions,
            Json{{"id", kit::uuidV4()},
                 {"part_id", row["id"]},
                 {"organization_id", row["organization_id"]},
                 {"revision", row["revision"]},
                 {"created_at", row["updated_at"]},
                 {"snapshot", partJsonOf(backend, context, row)}});
}

// --- Tool results -----------------------------------------------------------------------------------------

std::optional<Json> toolResult(const FakeBackend& backend, const std::string& resultId) {
  // The result table belongs to another area and may be missing from this backend. That counts as
  // a result not found.
  if (!backend.hasTable(kToolResults)) return std::nullopt;
  for (const Json& row :
       selectRows(backend, kToolResults, [&](const Json& r) { return textOf(r, "id") == resultId; }))
    return row;
  return std::nullopt;
}

// Copies are looked up by organization and result together, so two organizations that use the same
// result keep separate copies.
std::optional<Json> retained(const FakeBackend& backend, const std::string& organization,
                             const std::string& resultId) {
  if (!backend.hasTable(kRetained)) return std::nullopt;
  for (const Json& row : selectRows(backend, kRetained, [&](const Json& r) {
         return textOf(r, "organization_id") == organization && textOf(r, "result_id") == resultId;
       }))
    return row;
  return std::nullopt;
}

// The snapshot of a result: its manifest and the identity its source row gives (version 2 with the
// geometry document, or the legacy specification with its hashes).
Json snapshotOf(const FakeBackend& backend, const Json& result) {
  // The source row adds what the tool's history does not hold. Without one, source stays an empty
  // object and the snapshot takes the version 2 form. Demo result 4 has schema version 1 and gets
  // the specification; results 1 to 3 get the model. Nothing here depends on the time or on
  // chance, so a preview and a later copy of the same result agree.
  const std::string resultId = textOf(result, "id");
  Json source = Json::object();
  for (const Json& row :
       selectRows(backend, kSources, [&](const Json& r) { return textOf(r, "id") == resultId; }))
    source = row;
  // The sum of the file sizes goes into the snapshot, and retainResult charges exactly this number
  // to the organization.
  std::int64_t retainedBytes = 0;
  kit::JsonArrayBuilder files;
  for (const Json& file : result["artifacts"].elements()) {
    retainedBytes += file["byteLength"].asInt();
    files.push(file);
  }
  kit::JsonObjectBuilder snapshot;
  snapshot.set("schemaVersion", source["schema_version"].isInteger() ? source["schema_version"] : Json(2));
  snapshot.set("sourceKey", result["tool_key"]);
  snapshot.set("resultId", resultId);
  snapshot.set("productVersion", result["product_version"]);
  snapshot.set("retainedBytes", retainedBytes);
  snapshot.set("files", std::move(files).build());
  // The older form carries the specification itself, and its document hash is taken from the
  // compact JSON text, so the same specification gives the same hash.
  if (source["schema_version"] == Json(1)) {
    snapshot.set("specification", source["specification"]);
    snapshot.set("documentHash", kit::sha256Hex(kit::json::compact(source["specification"])));
    snapshot.set("geometryHash", kit::sha256Hex(resultId));
  } else {
    // The document id of the source is used when there is one, as for demo result 1. Results 2 and
    // 3 have none, so their own result id takes its place.
    snapshot.set("model", Json{{"schemaId", "talvaris.geometry_document"},
                               {"schemaVersion", 1},
                               {"documentId",
                                source["document_id"].isString() ? source["document_id"] : Json(resultId)},
                               {"revision", 1},
                               {"documentHash", kit::sha256Hex("document " + resultId)},
                               {"geometryHash", kit::sha256Hex("geometry " + resultId)}});
    snapshot.set("sourceData", source["source_data"]);
  }
  return snapshot.build();
}

// The caller's own result of a tool whose results become parts; 42501 for any other.
Json ownReusableResult(const FakeBackend& backend, const CallContext& context, const std::string& resultId) {
  // A missing result, one of another owner and one of a tool that makes no parts get the same
  // answer, so the refusal does not tell which of these it was.
  const std::string caller = requireCaller(context);
  const std::optional<Json> result = toolResult(backend, resultId);
  if (!result || textOf(*result, "owner_id") != caller || !isReusableTool(textOf(*result, "tool_key")))
    refuse("42501", "result not reachable");
  return *result;
}

// The organization's retained copy of a result (made now, its files copied and charged, when it has none).
Json retainResult(FakeBackend& backend, const CallContext& context, const std::string& organization,
                  const std::string& resultId) {
  // An existing copy is returned before the ownership check and before the charge. Once the
  // organization keeps a result, a colleague may attach it to a part as well, and it is paid for
  // once.
  if (std::optional<Json> copy = retained(backend, organization, resultId)) return (*copy)["snapshot"];
  const Json result = ownReusableResult(backend, context, resultId);
  const Json snapshot = snapshotOf(backend, result);
  // The budget is charged before the first file is copied, so a refusal for lack of budget leaves
  // no files behind in the organization's storage.
  chargeDocumentFileBudget(backend, organization,
                           static_cast<std::size_t>(snapshot["retainedBytes"].asInt()));
  const auto& objects = backend.objects();
  // For artifact "dxf" this reads owner/result/dxf from the personal bucket and writes
  // organization/result/dxf to the part bucket. The download builds the second path again from the
  // part's output.
  for (const Json& file : result["artifacts"].elements()) {
    const std::string artifact = textOf(file, "artifactId");
    const auto found = objects.find(std::string(kPersonalBucket) + "/" + textOf(result, "owner_id") + "/" +
                                    resultId + "/" + artifact);
    if (found == objects.end()) refuse("P0001", "result file missing");
    backend.putObject(kPartBucket, organization + "/" + resultId + "/" + artifact, found->second);
  }
  // Written last, so that a result counts as retained once its files are in place. From then on
  // the early return above answers with this snapshot, even if the personal result changes.
  appendRow(backend, kRetained,
            Json{{"id", kit::uuidV4()},
                 {"organization_id", organization},
                 {"result_id", resultId},
                 {"snapshot", snapshot},
                 {"created_at", nowIso()}});
  return snapshot;
}

// --- Payloads ---------------------------------------------------------------------------------------------

std::string payloadName(const Json& payload) {
  // The limit of 160 is counted in UTF-16 units on the text as sent, before trimming: 160 letters
  // and one trailing space are refused. A name of spaces is empty after trimming and refused too.
  // The trimmed text is what gets stored.
  const Json& name = payload["name"];
  if (!name.isString()) refuse("22023", "invalid name");
  const std::string trimmed(kit::text::trim(name.asString()));
  if (trimmed.empty() || kit::text::utf16Length(name.asString()) > 160) refuse("22023", "invalid name");
  return trimmed;
}

// Null and blank text both end as null, so the row has one way to say "nothing entered". As with
// the name, the limit applies to the text before trimming.
Json optionalPayloadText(const Json& payload, const char* key, std::size_t limit) {
  const Json& value = payload[key];
  if (value.isNull()) return nullptr;
  if (!value.isString() || kit::text::utf16Length(value.asString()) > limit) refuse("22023", "invalid text");
  const std::string trimmed(kit::text::trim(value.asString()));
  return trimmed.empty() ? Json(nullptr) : Json(trimmed);
}

// The part's own fields from a "create" or "update" payload onto the row.
Json withFields(Json row, const Json& payload) {
  // Both numbers are checked before the row is touched. The row is passed by value, so a refusal
  // leaves the stored part as it was. The quantity must be a JSON integer from 1 to 1000000.
  const Json& quantity = payload["quantity"];
  if (quantity.kind() != Json::Kind::integer || quantity.asInt() < 1 || quantity.asInt() > 1000000)
    refuse("22023", "invalid quantity");
  const Json& thickness = payload["thickness"];
  // Null means that no thickness is given. A number has to be above 0 and at most 100000, so a 0
  // is refused rather than read as "none".
  if (!thickness.isNull() &&
      (!thickness.isNumber() || thickness.asDouble() <= 0 || thickness.asDouble() > 100000))
    refuse("22023", "invalid thickness");
  row = withColumn(std::move(row), "name", payloadName(payload));
  row = withColumn(std::move(row), "quantity", quantity);
  row = withColumn(std::move(row), "material", optionalPayloadText(payload, "material", 120));
  row = withColumn(std::move(row), "thickness", thickness);
  // Notes differ from the material: an update without the key keeps the old notes, and an explicit
  // null clears them. On "create" the row already has null notes, so leaving them out does no
  // harm.
  if (payload.contains("notes"))
    row = withColumn(std::move(row), "notes", optionalPayloadText(payload, "notes", 8000));
  return row;
}

// The output of a reference {"kind": "tool_result", "resultId"} onto the row.
Json withOutput(FakeBackend& backend, const CallContext& context, const std::string& organization, Json row,
                const Json& reference) {
  // The size check makes this an exact form: a reference with a third key is refused even if the
  // two known ones are right.
  if (!reference.isObject() || reference.size() != 2 || textOf(reference, "kind") != "tool_result" ||
      !reference["resultId"].isString())
    refuse("22023", "invalid output reference");
  // This may copy files and charge the budget, so callers check the part's own fields first. The
  // full snapshot is stored in the part, which keeps showing this output without going back to the
  // tool's history.
  const Json snapshot = retainResult(backend, context, organization, textOf(reference, "resultId"));
  row = withColumn(std::move(row), "output", snapshot);
  return withColumn(std::move(row), "output_reference",
                    Json{{"kind", "tool_result"}, {"resultId", snapshot["resultId"]}});
}

// --- CAD --------------------------------------------------------------------------------------------------

struct CadVersion {
  Json version;   // the version row
  Json document;  // its document row
};

// A version of the project's documents; 22023 when there is none, P5182 when it is no longer the current
// verified version of an active document.
CadVersion cadVersion(const FakeBackend& backend, const std::string& projectId, const Json& id,
                      const char* mime) {
  // Finds the version row first and then its document within the given project. A version of
  // another project's document matches no document and ends in the 22023 at the bottom. The file
  // type is checked before the version's currency, so a PDF given as the DXF is 22023 even when it
  // is outdated.
  if (!id.isString() || !backend.hasTable(kDocumentVersionRows)) refuse("22023", "invalid version");
  const std::string versionId(id.asString());
  for (const Json& version : selectRows(backend, kDocumentVersionRows,
                                        [&](const Json& r) { return textOf(r, "id") == versionId; })) {
    const std::string documentId = textOf(version, "document_id");
    for (const Json& document : selectRows(backend, kDocumentRows, [&](const Json& r) {
           return textOf(r, "id") == documentId && textOf(r, "project_id") == projectId;
         })) {
      if (textOf(version, "mime_type") != mime) refuse("22023", "another kind of file");
      // The highest version number of the document decides what is current. With versions 1, 2 and
      // 3, naming version 2 finds newest = 3 and is refused with P5182.
      std::int64_t newest = 0;
      for (const Json& other : selectRows(backend, kDocumentVersionRows, [&](const Json& r) {
             return textOf(r, "document_id") == documentId;
           }))
        newest = std::max(newest, other["version"].asInt());
      const std::optional<DocumentFileVersion> file =
          documentFileVersion(backend, textOf(version, "file_version_id"));
      // Four things make a version unusable: its document is archived, a newer version exists, its
      // file is not on record, or the file is not verified. They share one code, because in each
      // case the caller has to choose again.
      if (!document["archived_at"].isNull() || version["version"].asInt() != newest || !file ||
          !file->verified)
        refuse("P5182", "the version is no longer current");
      return CadVersion{version, document};
    }
  }
  // refuse throws, so the function needs no return value here.
  refuse("22023", "version not in project");
}

// A review stores these copies, so it goes on naming the file and version number that were
// compared after the document gets a newer version.
Json cadRefOf(const CadVersion& v) {
  return Json{{"versionId", v.version["id"]},
              {"safeFileName", v.version["safe_file_name"]},
              {"version", v.version["version"]}};
}

// The table is empty after seeding, which gives "match". A row placed by setProjectPartCadVerdict
// changes the outcome of later comparisons.
std::string chosenVerdict(const FakeBackend& backend) {
  if (backend.hasTable(kVerdicts))
    for (const Json& row : backend.rows(kVerdicts).elements()) return textOf(row, "verdict");
  return "match";
}

std::string cadReportPdf(const Json& part, const CadVersion& dxf, const CadVersion& step,
                         const std::string& layers, const std::string& verdict) {
  // The text names the part with its revision, both files with their versions, the layers and the
  // verdict. Its hash is what later ties a filed PDF to its comparison, so the seeded report has
  // to be made by this same function.
  const auto line = [](const CadVersion& v) {
    return textOf(v.version, "safe_file_name") + " v" + std::to_string(v.version["version"].asInt());
  };
  return demoPdfPage(
      {"Talvaris - DXF / STEP preflight",
       "Detal: " + textOf(part, "name") + " (r" + std::to_string(part["revision"].asInt()) + ")",
       "DXF: " + line(dxf), "STEP: " + line(step), "Warstwy: " + layers, "Wynik: " + verdict,
       "Tolerancja 0.05 mm"});
}

kit::http::Response cadRefusal(int status, const char* code) {
  return FakeBackend::jsonResponse(status, Json{{"code", code}});
}

// The checks refuse by throwing, and the catch at the end turns the code into an HTTP answer. The
// organization and the right come first, then the project, and the body is parsed after that, so a
// caller without the right learns nothing about the part.
kit::http::Response compareCad(FakeBackend& backend, const kit::http::Request& request,
                               const CallContext& context) {
  try {
    const std::string organization = requiredHeaderId(request, "x-organization-id");
    requireCapability(backend, context, organization, "projects.manage");
    const std::string projectId = requiredHeaderId(request, "x-project-id");
    const Json project = organizationProject(backend, organization, projectId);
    if (!project["archived_at"].isNull()) refuse("22023", "an archived project takes no changes");
    const std::optional<Json> body = kit::json::tryParse(request.body);
    if (!body || !body->isObject()) refuse("22023", "the body is no JSON object");
    // An id from another project and an archived part are both answered as no such part.
    const std::optional<Json> part = partRow(backend, projectId, textOf(*body, "partId"));
    if (!part || !(*part)["archived_at"].isNull()) refuse("22023", "no such part");
    const Json& expected = (*body)["expectedRevision"];
    // The kind is checked before the value is read as an integer. A part changed since the caller
    // loaded it gives 40001, which becomes a 409 below, so no report is made for a state the
    // caller has not seen.
    if (expected.kind() != Json::Kind::integer || expected.asInt() != (*part)["revision"].asInt())
      refuse("40001", "part changed");
    const std::string layers = textOf(*body, "layers");
    if (layers != "all" && layers != "geometry") refuse("22023", "invalid layers");
    // Both versions have to be current at the time of the comparison. Attaching the report checks
    // them again, since a newer file may arrive in between.
    const CadVersion dxf = cadVersion(backend, projectId, (*body)["dxfVersionId"], "application/dxf");
    const CadVersion step = cadVersion(backend, projectId, (*body)["stepVersionId"], "model/step");
    const std::string verdict = chosenVerdict(backend);
    const std::string pdf = cadReportPdf(*part, dxf, step, layers, verdict);
    // The hash is taken from the exact bytes sent back. The caller has to file the PDF unchanged,
    // or attaching it later finds no comparison.
    const std::string sha = kit::sha256Hex(pdf);
    // Just the facts of the comparison are kept, not the PDF itself. The part itself does not
    // change here; that takes an "attach_cad" command.
    appendRow(backend, kReports,
              Json{{"id", kit::uuidV4()},
                   {"organization_id", organization},
                   {"part_id", (*part)["id"]},
                   {"part_revision", (*part)["revision"]},
                   {"dxf_version_id", dxf.version["id"]},
                   {"step_version_id", step.version["id"]},
                   {"layers", layers},
                   {"verdict", verdict},
                   {"sha256", sha}});
    return FakeBackend::jsonResponse(200,
                                     Json{{"verdict", verdict},
                                          {"file", Json{{"artifactId", "report-pdf"},
                                                        {"safeFileName", "dxf-step-preflight.pdf"},
                                                        {"mimeType", "application/pdf"},
                                                        {"byteLength", static_cast<std::int64_t>(pdf.size())},
                                                        {"sha256", sha},
                                                        {"bytesBase64", kit::base64Encode(pdf)}}}});
  } catch (const kit::backend::BackendError& error) {
    // A missing sign-in gives 401 and a missing right 403, both with the same code in the body. A
    // changed part and an outdated file are both 409 and differ by code. Malformed ids and other
    // bad input give 400, and a code not listed here ends as a 500 with an empty object.
    const std::string code = error.code();
    if (code == "42501" || code == "PGRST301")
      return cadRefusal(code == "42501" ? 403 : 401, "parts.cad_denied");
    if (code == "40001") return cadRefusal(409, "projects.revision_conflict");
    if (code == "P5182") return cadRefusal(409, "parts.cad_stale");
    if (code == "22023" || code == "22P02") return cadRefusal(400, "parts.cad_invalid");
    return FakeBackend::jsonResponse(500, Json::object());
  }
}

// The review the attached versions give: the report must be one this part's comparison of these versions
// produced (P5180), the DXF and STEP still current (P5182).
Json attachedReview(const FakeBackend& backend, const Json& part, const Json& payload) {
  // Suppose a report was made for version 1 of the DXF and version 2 is then uploaded. Sending
  // version 1 fails in cadVersion with P5182. Sending version 2 with the old report finds no
  // comparison row with that DXF id and gives P5180. An accepted review therefore rests on the
  // files that are current when it is attached.
  const std::string projectId = textOf(part, "project_id");
  const CadVersion dxf = cadVersion(backend, projectId, payload["dxfVersionId"], "application/dxf");
  const CadVersion step = cadVersion(backend, projectId, payload["stepVersionId"], "model/step");
  const CadVersion report = cadVersion(backend, projectId, payload["reportVersionId"], "application/pdf");
  const std::optional<DocumentFileVersion> file =
      documentFileVersion(backend, textOf(report.version, "file_version_id"));
  std::optional<Json> comparison;
  if (file && backend.hasTable(kReports))
    for (const Json& row : selectRows(backend, kReports, [&](const Json& r) {
           // The comparison is found by part, by the hash of the filed PDF and by both version
           // ids. The hash alone would not show that the payload names the same DXF and STEP as
           // the report.
           return textOf(r, "part_id") == textOf(part, "id") && textOf(r, "sha256") == file->sha256 &&
                  r["dxf_version_id"] == dxf.version["id"] && r["step_version_id"] == step.version["id"];
         }))
      comparison = row;
  if (!comparison) refuse("P5180", "the report does not belong to these versions and this part");
  const std::string verdict = textOf(*comparison, "verdict");
  // Any verdict other than "match" gives "blocked", which approve_cad refuses. The approval fields
  // start as null, so a newly attached review does not take over an earlier approval.
  return Json{{"state", verdict == "match" ? "ready" : "blocked"},
              {"verdict", verdict},
              {"layers", (*comparison)["layers"]},
              {"dxf", cadRefOf(dxf)},
              {"step", cadRefOf(step)},
              {"report", cadRefOf(report)},
              {"approvedAt", nullptr},
              {"approvedBy", nullptr},
              {"approvedByName", nullptr}};
}

// Trimming covers a profile with just one of the two names. Without a profile the result is empty
// text.
std::string displayNameOf(const FakeBackend& backend, const std::string& profileId) {
  for (const Json& row :
       selectRows(backend, "profiles", [&](const Json& r) { return textOf(r, "id") == profileId; }))
    return std::string(kit::text::trim(textOf(row, "first_name") + " " + textOf(row, "last_name")));
  return {};
}

// --- Calls ------------------------------------------------------------------------------------------------

Json listParts(const FakeBackend& backend, const CallContext& context, const Json& params) {
  // The right is checked before the project is looked up. That lookup is made for its refusal
  // alone, when the project does not belong to the organization, so its result is dropped.
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "projects.view");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const bool includeArchived = flagParam(params, "include_archived_input");
  std::vector<Json> rows = backend.hasTable(kParts)
                               ? selectRows(backend, kParts,
                                            [&](const Json& r) {
                                              return textOf(r, "project_id") == projectId &&
                                                     (includeArchived || r["archived_at"].isNull());
                                            })
                               : std::vector<Json>{};
  // Sorting by creation time and then by id gives parts of the same moment a fixed order. The
  // paging needs that: the cursor is a row's id, and its place must be the same on the next call.
  std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return std::pair(textOf(a, "created_at"), textOf(a, "id")) <
           std::pair(textOf(b, "created_at"), textOf(b, "id"));
  });
  const std::size_t start = pageStartAfter(rows, optionalTextParam(params, "after_id_input"));
  // With 120 parts the pages hold 50, 50 and 20. The cursor is the id of the last part sent, and
  // it is null when nothing follows, also when the last page is exactly full.
  const std::size_t end = std::min(rows.size(), start + kPage);
  kit::JsonArrayBuilder parts;
  for (std::size_t i = start; i < end; ++i) parts.push(partJsonOf(backend, context, rows[i]));
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"parts", std::move(parts).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)}};
}

// The right "projects.view" is named where this call is registered, and the checked organization
// arrives with the caller.
Json partHistory(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string partId = requiredTextParam(params, "part_id_input");
  // The versions below are selected by part id alone, so this lookup is what keeps the history of
  // a part in another project out of reach.
  if (!partRow(backend, projectId, partId)) refuse("42501", "part not reachable");
  std::vector<Json> rows =
      selectRows(backend, kVersions, [&](const Json& r) { return textOf(r, "part_id") == partId; });
  newestRevisionFirst(rows);
  // Cut after sorting, so the oldest versions are the ones dropped. Of 130 versions the answer has
  // revisions 130 down to 31.
  if (rows.size() > kHistory) rows.resize(kHistory);
  kit::JsonArrayBuilder versions;
  for (const Json& row : rows)
    versions.push(
        Json{{"revision", row["revision"]}, {"createdAt", row["created_at"]}, {"snapshot", row["snapshot"]}});
  return Json{{"schemaVersion", 1}, {"partId", partId}, {"versions", std::move(versions).build()}};
}

// The last line covers "create", "update", "attach_output" and "attach_cad". An unknown command
// does not get this far, because the caller checks the name against its list first.
const char* capabilityOf(const std::string& command) {
  if (command == "archive" || command == "restore") return "projects.archive";
  if (command == "approve_cad") return "projects.cad_approve";
  return "projects.manage";
}

// The checks run in a fixed order: command name, right, replay, project, payload form, and then
// the part's own state. Both branches leave the finished row in row, and the shared end stores its
// version and the reply. A refusal on the way throws before the part row, version or reply is
// written.
Json applyPartCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  static const std::set<std::string> kCommandNames = {"create",      "update",  "attach_output", "attach_cad",
                                                      "approve_cad", "archive", "restore"};
  if (kCommandNames.count(command) == 0) refuse("22023", "unknown command");
  // The right depends on the command, so the name must be known by now. It is checked before the
  // replay, so someone who has lost the right does not get the stored answer either.
  requireCapability(backend, context, organization, capabilityOf(command));
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // This has to come before the revision check. A first run with expected revision 2 left the part
  // at 3, so the same request sent again would be refused with 40001 instead of getting its reply.
  // The kind has to be spelled as in the row appended at the end.
  if (std::optional<Json> reply =
          replayedCommand(backend, kCommands, organization, requestId, "part " + command))
    return *reply;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  const Json project = organizationProject(backend, organization, projectId);
  if (!project["archived_at"].isNull()) refuse("22023", "an archived project takes no changes");
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "invalid payload");
  // Taken once, so that updated_at and the time of archiving or approval are the same within one
  // command.
  const std::string now = nowIso();
  Json row;
  if (command == "create") {
    // A new part has nothing to conflict with, so the caller must say revision 0 and give no id;
    // the id is made here.
    if (expected.asInt() != 0 || !params["part_id_input"].isNull())
      refuse("40001", "a new part has revision 0");
    row = Json{{"id", kit::uuidV4()},     {"organization_id", organization},
               {"project_id", projectId}, {"revision", 1},
               {"notes", nullptr},        {"output_reference", nullptr},
               {"output", nullptr},       {"cad_review", nullptr},
               {"created_at", now},       {"updated_at", now},
               {"archived_at", nullptr}};
    // The fields are checked before the output is retained. The other way round, a part with a bad
    // quantity could be refused after its files had been copied and charged.
    row = withFields(std::move(row), payload);
    if (payload.contains("outputReference"))
      row = withOutput(backend, context, organization, std::move(row), payload["outputReference"]);
    appendRow(backend, kParts, row);
  } else {
    const std::optional<Json> current =
        partRow(backend, projectId, requiredTextParam(params, "part_id_input"));
    if (!current) refuse("42501", "part not reachable");
    // Compared before the archive state, so a caller with an outdated view gets 40001 and reloads
    // rather than hearing about an archive they have not seen.
    if ((*current)["revision"].asInt() != expected.asInt()) refuse("40001", "part changed");
    const bool archived = !(*current)["archived_at"].isNull();
    // One comparison covers both mistakes. An archived part passes for "restore" alone, and an
    // active part passes for anything but "restore".
    if (archived != (command == "restore"))
      refuse("22023", archived ? "an archived part takes no change" : "not archived");
    // A working copy. The stored row stays in current, which the update below compares with and
    // the revision is counted from.
    row = *current;
    const Json review = (*current)["cad_review"];
    // The review goes stale when name, quantity, material, thickness or output differ from the
    // stored values. Changing the quantity from 4 to 5 turns an approved review into "stale"; new
    // notes, or the same values sent again, leave it as it is.
    if (command == "update") {
      row = withFields(std::move(row), payload);
      if (payload.contains("outputReference"))
        row = withOutput(backend, context, organization, std::move(row), payload["outputReference"]);
      // A changed part makes its CAD evidence out of date.
      if (review.isObject() && textOf(review, "state") != "unavailable" &&
          (row["name"] != (*current)["name"] || row["quantity"] != (*current)["quantity"] ||
           row["material"] != (*current)["material"] || row["thickness"] != (*current)["thickness"] ||
           row["output"] != (*current)["output"])) {
        // Just the state changes. The compared files and any approval stay readable in the review,
        // but a stale one can no longer be approved.
        Json stale = withColumn(review, "state", "stale");
        row = withColumn(std::move(row), "cad_review", std::move(stale));
      }
    } else if (command == "attach_output") {
      // Extra keys are refused instead of ignored, so a caller who also sends a new name learns
      // that it would not be saved.
      if (payload.size() != 1) refuse("22023", "only the output reference");
      row = withOutput(backend, context, organization, std::move(row), payload["outputReference"]);
    } else if (command == "attach_cad") {
      // The new review replaces the old one as a whole, so an approved or stale review starts over
      // as "ready" or "blocked".
      Json attached = attachedReview(backend, row, payload);
      row = withColumn(std::move(row), "cad_review", std::move(attached));
    } else if (command == "approve_cad") {
      // "blocked", "stale" and "approved" are refused alike, so approving twice under a new
      // request id gives P5181. The same request id gets its stored reply instead.
      if (!review.isObject() || textOf(review, "state") != "ready") refuse("P5181", "approval is blocked");
      // Built from the existing review, so the approval keeps the verdict and the file references
      // it applies to.
      kit::JsonObjectBuilder approved(review);
      approved.set("state", "approved")
          .set("approvedAt", now)
          .set("approvedBy", *context.userId)
          .set("approvedByName", displayNameOf(backend, *context.userId));
      row = withColumn(std::move(row), "cad_review", approved.build());
    } else {
      // Of the known commands just "archive" and "restore" are left here. Restoring clears the
      // time, which is what marks a part as active.
      row = withColumn(std::move(row), "archived_at", command == "archive" ? Json(now) : Json(nullptr));
    }
    // Counted from the stored row, so a command raises the revision by exactly one, even when an
    // update sends the values that were there already.
    row = withColumn(std::move(row), "revision", (*current)["revision"].asInt() + 1);
    row = withColumn(std::move(row), "updated_at", now);
    const std::string id = textOf(row, "id");
    updateRows(
        backend, kParts, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  }
  // Runs for new and changed parts alike, so each accepted command has its version, starting with
  // revision 1.
  keepVersion(backend, context, row);
  // The reply is stored as sent. A replay gives this answer again, even if the part has changed
  // since.
  const Json reply = partJsonOf(backend, context, row);
  appendRow(backend, kCommands,
            Json{{"id", requestId},
                 {"organization_id", organization},
                 {"kind", "part " + command},
                 {"reply", reply}});
  return reply;
}

// The list shows the caller's personal results, not the organization's. The project is checked but
// does not narrow the list, so the same results are offered for each project the caller manages.
Json listCandidates(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "projects.manage");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string caller = requireCaller(context);
  const Json& limit = params["limit_input"];
  // A limit outside 1 to 50 is refused rather than cut to the range.
  if (limit.kind() != Json::Kind::integer || limit.asInt() < 1 || limit.asInt() > 50)
    refuse("22023", "invalid limit");
  std::vector<Json> rows =
      backend.hasTable(kToolResults)
          ? selectRows(backend, kToolResults,
                       [&](const Json& r) {
                         return textOf(r, "owner_id") == caller && isReusableTool(textOf(r, "tool_key"));
                       })
          : std::vector<Json>{};
  // Newest first, with the id deciding between equal times, so the cursor keeps its place here
  // too.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return std::pair(textOf(a, "created_at"), textOf(a, "id")) >
           std::pair(textOf(b, "created_at"), textOf(b, "id"));
  });
  const std::size_t start = pageStartAfter(rows, optionalTextParam(params, "before_id_input"));
  const std::size_t end = std::min(rows.size(), start + static_cast<std::size_t>(limit.asInt()));
  kit::JsonArrayBuilder items;
  for (std::size_t i = start; i < end; ++i)
    items.push(Json{{"resultId", rows[i]["id"]},
                    {"sourceKey", rows[i]["tool_key"]},
                    {"productVersion", rows[i]["product_version"]},
                    {"origin", "personal_result"},
                    {"createdAt", rows[i]["created_at"]}});
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"items", std::move(items).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)}};
}

Json previewResult(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "projects.manage");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string resultId = requiredTextParam(params, "result_id_input");
  // The preview is for the owner of the result, also when the organization already keeps a copy.
  const Json result = ownReusableResult(backend, context, resultId);
  Json suggested = nullptr;
  for (const Json& row :
       selectRows(backend, kSources, [&](const Json& r) { return textOf(r, "id") == resultId; }))
    suggested = row["suggested_fields"];
  // Nothing is stored or charged by a preview. shareRequired is true while the organization has no
  // copy, which tells the caller that attaching would copy the files and use up file budget.
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"snapshot", snapshotOf(backend, result)},
              {"suggestedFields", suggested},
              {"shareRequired", !retained(backend, organization, resultId).has_value()},
              {"executionRequired", false}};
}

kit::http::Response downloadPartResult(FakeBackend& backend, const kit::http::Request& request,
                                       const CallContext& context) {
  // The work runs inside withFunctionRights, so the checks can refuse by throwing here just as
  // they do in the calls.
  return withFunctionRights("parts", [&]() -> kit::http::Response {
    const std::optional<Json> body = kit::json::tryParse(request.body);
    if (!body || !body->isObject()) refuse("22023", "the body is no JSON object");
    const std::string organization = requiredTextParam(*body, "organization_id_input");
    requireCapability(backend, context, organization, "projects.view");
    const std::string projectId = requiredTextParam(*body, "project_id_input");
    (void)organizationProject(backend, organization, projectId);
    const std::optional<Json> part = partRow(backend, projectId, requiredTextParam(*body, "part_id_input"));
    if (!part) refuse("42501", "part not reachable");
    // The caller names the revision they are looking at. If the part has a newer one its output
    // may be another result, so the request is refused instead of answered with a different file.
    if ((*body)["revision_input"] != (*part)["revision"]) refuse("40001", "part changed");
    const std::string artifact = requiredTextParam(*body, "artifact_id_input");
    const Json& output = (*part)["output"];
    // The artifact id is looked up in the part's own manifest before a path is built from it, so a
    // request can reach just the files that this output lists.
    for (const Json& file : output["files"].elements()) {
      if (textOf(file, "artifactId") != artifact) continue;
      const auto found = backend.objects().find(std::string(kPartBucket) + "/" + organization + "/" +
                                                textOf(output, "resultId") + "/" + artifact);
      if (found == backend.objects().end()) break;
      return FakeBackend::jsonResponse(
          200, Json{{"descriptor", file}, {"bytesBase64", kit::base64Encode(found->second)}});
    }
    // Reached when the manifest has no such artifact and also when the stored object is missing.
    return documentFileRefusal(404, "parts", "invalid_input");
  });
}

// --- Demo data --------------------------------------------------------------------------------------------

// A plate of 120 x 80 mm with two holes on the layer GEOMETRY, as an R12 DXF.
std::string demoDxf() {
  // DXF text alternates between a line with a group code and a line with its value. A line break
  // too many or too few shifts the pairs that follow, so edits here have to keep both lines
  // together.
  std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
  dxf +=
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nGEOMETRY\n70\n0\n62\n7\n6\nCONTINUOUS\n"
      "0\nENDTAB\n0\nENDSEC\n";
  dxf += "0\nSECTION\n2\nENTITIES\n";
  const double corners[][2] = {{0, 0}, {120, 0}, {120, 80}, {0, 80}};
  // The remainder closes the outline: for i = 3 the line runs from (0, 80) back to corner 0 at (0,
  // 0).
  for (int i = 0; i < 4; ++i) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % 4];
    char line[160];
    std::snprintf(line, sizeof line, "0\nLINE\n8\nGEOMETRY\n10\n%.1f\n20\n%.1f\n11\n%.1f\n21\n%.1f\n", a[0],
                  a[1], b[0], b[1]);
    dxf += line;
  }
  // Both holes have a radius of 6.5 and sit at half the height, y = 40. Their centres are 20 from
  // the left and right edges, as 120 - 100 = 20.
  dxf += "0\nCIRCLE\n8\nGEOMETRY\n10\n20.0\n20\n40.0\n40\n6.5\n";
  dxf += "0\nCIRCLE\n8\nGEOMETRY\n10\n100.0\n20\n40.0\n40\n6.5\n";
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

// The same plate as in the DXF. The view box has as many units as the size has millimetres, so the
// coordinates can be written as they are there.
std::string demoSvg() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120mm\" height=\"80mm\" viewBox=\"0 0 120 80\">\n"
         "  <rect x=\"0\" y=\"0\" width=\"120\" height=\"80\" fill=\"none\" stroke=\"#000\" "
         "stroke-width=\"0.5\"/>\n"
         "  <circle cx=\"20\" cy=\"40\" r=\"6.5\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.5\"/>\n"
         "  <circle cx=\"100\" cy=\"40\" r=\"6.5\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.5\"/>\n"
         "</svg>\n";
}

// The name goes between apostrophes without escaping, so it must not contain one.
std::string demoStep(const std::string& name) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('Talvaris demo'),'2;1');\nFILE_NAME('" + name +
         "','2026-11-20T10:00:00',(''),(''),'Talvaris','Talvaris','');\nFILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\n"
         "ENDSEC;\nDATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n";
}

// A file to be seeded with a demo result. The artifact id also ends the storage path, so it must
// be unique within its result.
struct DemoFile {
  const char* artifactId;
  const char* name;
  const char* mime;
  std::string bytes;
};

// Hash and size are computed from the bytes, so the manifest stays right when a demo file is
// changed, and so does the number of bytes charged on retaining it.
Json demoArtifact(const DemoFile& file) {
  return Json{{"artifactId", file.artifactId},
              {"safeFileName", file.name},
              {"mimeType", file.mime},
              {"sha256", kit::sha256Hex(file.bytes)},
              {"byteLength", static_cast<std::int64_t>(file.bytes.size())}};
}

// A result of the demo owner in the tools area's history, its files in the personal bucket.
void seedDemoResult(FakeBackend& backend, int n, const char* tool, const char* version, const char* created,
                    const std::vector<DemoFile>& files, Json source) {
  // One id ties the pieces together: the history row, the folder of the files and the source row,
  // which snapshotOf finds by this same id.
  const std::string id = demoResultId(n);
  kit::JsonArrayBuilder artifacts;
  for (const DemoFile& file : files) {
    artifacts.push(demoArtifact(file));
    // The path is the one retainResult reads from. Under any other, attaching the result would
    // fail with a missing file.
    backend.putObject(kPersonalBucket, std::string(demo::kOwnerId) + "/" + id + "/" + file.artifactId,
                      file.bytes);
  }
  appendRow(backend, kToolResults,
            Json{{"id", id},
                 {"owner_id", demo::kOwnerId},
                 {"tool_key", tool},
                 {"product_version", version},
                 {"operation_id", id},
                 {"request_id", id},
                 {"artifacts", std::move(artifacts).build()},
                 {"provenance", Json{{"engine", "demo"}}},
                 {"created_at", created}});
  appendRow(backend, kSources, withColumn(std::move(source), "id", id));
}

// A report PDF filed as a document of the demo project, as the comparison's save files it.
Json seedReportDocument(FakeBackend& backend, const std::string& pdf) {
  // Three records have to point at each other: the stored file, the version with its
  // file_version_id and the document in the demo project. cadVersion follows this chain, so a gap
  // would make the seeded report unusable.
  const std::string documentId = demoDocumentRowId(40);
  const std::string versionId = demoUuid("d9f1b3c5-7e0a", 1);
  const DocumentFileVersion file = storeDocumentFile(
      backend, "project-documents",
      std::string(demo::kOrganizationId) + "/" + partsDemoProjectId(1) + "/" + versionId, pdf);
  const std::string stamp = "2026-11-21T09:00:00.000000Z";
  appendRow(backend, kDocumentRows,
            Json{{"id", documentId},
                 {"organization_id", demo::kOrganizationId},
                 {"project_id", partsDemoProjectId(1)},
                 {"title", "dxf-step-preflight"},
                 {"kind", "protocol"},
                 {"revision", 1},
                 {"shared_with_assignees", false},
                 {"stage_id", nullptr},
                 {"purposes", Json::array()},
                 {"specialty_ids", Json::array()},
                 {"archived_at", nullptr},
                 {"created_at", stamp},
                 {"updated_at", stamp}});
  const Json version{{"id", versionId},
                     {"document_id", documentId},
                     {"version", 1},
                     {"safe_file_name", "dxf-step-preflight.pdf"},
                     {"mime_type", "application/pdf"},
                     {"file_version_id", file.id},
                     {"created_at", stamp}};
  appendRow(backend, kDocumentVersionRows, version);
  // The version row goes back to the caller, who needs its id for the report reference in the
  // review.
  return version;
}

// Empty when the documents area has no tables here, or when it has no version or document row for
// this number. Seeding then leaves the CAD review out.
std::optional<CadVersion> demoDocumentVersion(const FakeBackend& backend, int document) {
  if (!backend.hasTable(kDocumentVersionRows)) return std::nullopt;
  const std::string documentId = demoDocumentRowId(document);
  for (const Json& version : selectRows(backend, kDocumentVersionRows, [&](const Json& r) {
         return textOf(r, "document_id") == documentId;
       }))
    for (const Json& row :
         selectRows(backend, kDocumentRows, [&](const Json& r) { return textOf(r, "id") == documentId; }))
      return CadVersion{version, row};
  return std::nullopt;
}

// Runs in an order that later steps need: empty tables, then tool results, then parts that retain
// two of them, then the CAD review of part 1. The last step reads the documents area's rows, so
// that area has to be seeded before this one for the review to appear.
void seedProjectParts(FakeBackend& backend) {
  for (const char* table : {kParts, kVersions, kCommands, kRetained, kSources, kReports, kVerdicts})
    backend.setTable(table, Json::array());
  // The history table is shared with the tools area, so it is created when missing and not emptied
  // like the tables above.
  if (!backend.hasTable(kToolResults)) backend.setTable(kToolResults, Json::array());
  const std::string drawingPdf = demoPdfPage({"Wspornik kotła", "Blacha S235, grubość 3 mm", "Skala 1:1"});
  // One text serves as the file "specification.json" and, parsed again, as the source data, so the
  // two cannot differ.
  const std::string specification = kit::json::compact(
      Json{{"name", "Osłona wentylatora"}, {"quantity", 2}, {"material", "DC01"}, {"thickness", 1.5}});
  seedDemoResult(
      backend, 1, "drawing_to_dxf", "2.4.1", "2026-11-18T10:15:00.000000Z",
      {{"dxf", "part.dxf", "application/dxf", demoDxf()},
       {"svg", "drawing.svg", "image/svg+xml", demoSvg()},
       {"pdf", "drawing.pdf", "application/pdf", drawingPdf}},
      Json{{"schema_version", 2},
           {"document_id", demoUuid("a7c9e1f3-5b8d", 1)},
           {"source_data", nullptr},
           {"suggested_fields",
            Json{{"name", "Wspornik kotła"}, {"quantity", 4}, {"material", "S235"}, {"thickness", 3}}}});
  // Has source data but no document id, so its snapshot falls back to the result id for the
  // document.
  seedDemoResult(
      backend, 2, "sheet_metal", "3.1.0", "2026-11-19T14:30:00.000000Z",
      {{"step", "sheet-metal.step", "model/step", demoStep("oslona.step")},
       {"dxf3d", "sheet-metal-3d.dxf", "application/dxf", demoDxf()},
       {"spec", "specification.json", "application/json", specification}},
      Json{
          {"schema_version", 2},
          {"source_data", Json{{"kind", "sheet_specification"},
                               {"schemaVersion", 1},
                               {"value", kit::json::parseStrict(specification, "demo specification")}}},
          {"suggested_fields",
           Json{{"name", "Osłona wentylatora"}, {"quantity", 2}, {"material", "DC01"}, {"thickness", 1.5}}}});
  // No thickness is suggested here, so this result shows a preview with a field left open. No part
  // uses it, so its files still await retaining.
  seedDemoResult(backend, 3, "drawing_to_dxf", "2.4.1", "2026-11-24T08:45:00.000000Z",
                 {{"dxf", "drawing.dxf", "application/dxf", demoDxf()},
                  {"svg", "drawing.svg", "image/svg+xml", demoSvg()},
                  {"pdf", "drawing.pdf", "application/pdf",
                   demoPdfPage({"Kątownik montażowy", "Blacha S355, grubość 4 mm"})}},
                 Json{{"schema_version", 2},
                      {"source_data", nullptr},
                      {"suggested_fields",
                       Json{{"name", "Kątownik montażowy"}, {"quantity", 6}, {"material", "S355"}}}});
  // The one result in the older form, with a specification in place of a geometry document.
  seedDemoResult(backend, 4, "sheet_metal", "1.9.0", "2026-10-30T12:00:00.000000Z",
                 {{"step", "part.step", "model/step", demoStep("pokrywa.step")}},
                 Json{{"schema_version", 1},
                      {"specification", Json{{"name", "Pokrywa"}, {"quantity", 1}, {"thickness", 2}}},
                      {"suggested_fields", Json{{"name", "Pokrywa"}, {"quantity", 1}}}});

  const std::string org = demo::kOrganizationId;
  // The seeded results belong to this user, which retainResult checks. The version snapshots are
  // also written as this user sees the part.
  const CallContext owner{.userId = std::string(demo::kOwnerId)};
  // Parts of the boiler room project: one from a drawing with its CAD hand-off ready, one from the sheet
  // metal tool, one typed in, and one archived.
  struct DemoPart {
    int n;
    const char* name;
    int quantity;
    // May be null, as for part 4, and is then stored as null.
    const char* material;
    // A 0 stands for no thickness and is stored as null, as for part 3, because a part does not
    // allow 0.
    double thickness;
    const char* notes;
    int result;  // 0: made by hand
    bool archived;
    const char* created;
  };
  const DemoPart parts[] = {
      {1, "Wspornik kotła", 4, "S235", 3, "Otwory pod kotwy M12.", 1, false, "2026-11-20T08:00:00.000000Z"},
      {2, "Osłona wentylatora", 2, "DC01", 1.5, nullptr, 2, false, "2026-11-20T09:00:00.000000Z"},
      {3, "Kołnierz DN100", 8, "P265GH", 0, "Wg normy EN 1092-1.", 0, false, "2026-11-21T10:00:00.000000Z"},
      {4, "Płyta montażowa (stara)", 1, nullptr, 5, nullptr, 0, true, "2026-11-02T10:00:00.000000Z"},
  };
  // The row is written at revision 1 and kept as a version at once, so seeded parts have a history
  // like those made by a command.
  for (const DemoPart& p : parts) {
    Json row{{"id", demoPartId(p.n)},
             {"organization_id", org},
             {"project_id", partsDemoProjectId(1)},
             {"revision", 1},
             {"name", p.name},
             {"quantity", p.quantity},
             {"material", p.material ? Json(p.material) : Json(nullptr)},
             {"thickness", p.thickness > 0 ? Json(p.thickness) : Json(nullptr)},
             {"notes", p.notes ? Json(p.notes) : Json(nullptr)},
             {"output_reference", nullptr},
             {"output", nullptr},
             {"cad_review", nullptr},
             {"created_at", p.created},
             {"updated_at", p.created},
             {"archived_at", p.archived ? Json("2026-11-10T10:00:00.000000Z") : Json(nullptr)}};
    if (p.result != 0) {
      // Retains the result as a command would, with files copied and budget charged. Results 1 and
      // 2 are kept by the organization after this, while 3 and 4 still need sharing.
      const Json snapshot = retainResult(backend, owner, org, demoResultId(p.result));
      row = withColumn(std::move(row), "output", snapshot);
      row = withColumn(std::move(row), "output_reference",
                       Json{{"kind", "tool_result"}, {"resultId", demoResultId(p.result)}});
    }
    appendRow(backend, kParts, row);
    keepVersion(backend, owner, row);
  }
  // The drawing and the model of the project's documents compared for the first part, the report filed.
  const std::optional<CadVersion> dxf = demoDocumentVersion(backend, 3);
  const std::optional<CadVersion> step = demoDocumentVersion(backend, 4);
  // Without the drawing or the model there is nothing to compare. Part 1 then stays at revision 1
  // without a review.
  if (!dxf || !step) return;
  // The loop above has just added this part, so the lookup finds it and the result can be
  // dereferenced.
  const Json first = *partRow(backend, partsDemoProjectId(1), demoPartId(1));
  const std::string pdf = cadReportPdf(first, *dxf, *step, "all", "match");
  const Json reportVersion = seedReportDocument(backend, pdf);
  // The hash is that of the PDF just filed as a document. attachedReview looks for this match, so
  // the seeded report can also be attached by a command.
  appendRow(backend, kReports,
            Json{{"id", kit::uuidV4()},
                 {"organization_id", org},
                 {"part_id", first["id"]},
                 {"part_revision", 1},
                 {"dxf_version_id", dxf->version["id"]},
                 {"step_version_id", step->version["id"]},
                 {"layers", "all"},
                 {"verdict", "match"},
                 {"sha256", kit::sha256Hex(pdf)}});
  // Has the same fields as a review from attachedReview. The report reference is written out here
  // because just its version row is at hand, not the pair that cadRefOf takes.
  const Json review{{"state", "ready"},
                    {"verdict", "match"},
                    {"layers", "all"},
                    {"dxf", cadRefOf(*dxf)},
                    {"step", cadRefOf(*step)},
                    {"report", Json{{"versionId", reportVersion["id"]},
                                    {"safeFileName", reportVersion["safe_file_name"]},
                                    {"version", 1}}},
                    {"approvedAt", nullptr},
                    {"approvedBy", nullptr},
                    {"approvedByName", nullptr}};
  // Attaching the review counts as a change of its own: the part goes to revision 2, five minutes
  // after the report was filed, and its history gets a second version.
  Json reviewed = withColumn(first, "cad_review", review);
  reviewed = withColumn(std::move(reviewed), "revision", 2);
  reviewed = withColumn(std::move(reviewed), "updated_at", "2026-11-21T09:05:00.000000Z");
  updateRows(
      backend, kParts, [&](const Json& r) { return textOf(r, "id") == demoPartId(1); },
      [&](Json) { return reviewed; });
  keepVersion(backend, owner, reviewed);
}

void installProjectParts(FakeBackend& backend) {
  // The function handlers below copy this pointer, so the backend has to outlive them.
  FakeBackend* b = &backend;
  onAreaRpc(backend, "list_my_project_parts", listParts);
  // This registration takes the required right as an argument. The handlers registered through
  // onAreaRpc check the right themselves, because they need the raw caller or a right that depends
  // on the command.
  onOrganizationRpc(backend, "get_my_project_part_history", "projects.view", partHistory);
  onAreaRpc(backend, "apply_my_project_part_command", applyPartCommand);
  onAreaRpc(backend, "list_my_project_part_result_candidates", listCandidates);
  onAreaRpc(backend, "preview_my_project_part_result", previewResult);
  backend.onFunction("project-part-results",
                     [b](const kit::http::Request& request, const CallContext& context) {
                       return downloadPartResult(*b, request, context);
                     });
  // The comparison is an operation of the documents' function: it answers it and passes the others on.
  FakeBackend::FunctionHandler documents = backend.functionHandler("project-documents");
  backend.onFunction(
      "project-documents", [b, documents](const kit::http::Request& request, const CallContext& context) {
        // Compared as an optional, so a request without this header does not match and goes on to
        // the documents' handler.
        if (request.headers.get("x-project-operation") == std::optional<std::string>("compare-cad"))
          return compareCad(*b, request, context);
        if (documents) return documents(request, context);
        // Answers when no documents handler was there at installation.
        return FakeBackend::jsonResponse(404, Json{{"code", "project_documents.invalid_input"}});
      });
}

}  // namespace
}  // namespace project_parts_area

// Replaces the whole table, so one verdict is in force at a time. Seeding empties that table, so
// call this afterwards. It affects later comparisons; reports already made keep their verdict.
void setProjectPartCadVerdict(kit::backend::testing::FakeBackend& backend, const std::string& verdict) {
  backend.setTable(project_parts_area::kVerdicts,
                   kit::Json::array({kit::Json{{"id", "verdict"}, {"verdict", verdict}}}));
}

// Seeding reads the rows of the documents area and installing wraps its function, so that area has
// to come before this one wherever both are used.
LocalArea projectPartsArea() {
  return {.name = "project_parts",
          .seed = project_parts_area::seedProjectParts,
          .install = project_parts_area::installProjectParts};
}

}  // namespace talvaris::localbackend
