// The CAD comparison request and its report check.
#include "src/backend_adapters/cad_report.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {
namespace {

// Asks a backend function to compare a DXF version with a STEP version and accepts the PDF report
// only after checking its form, size and hash. compareCad builds headers and body, lets
// invokeTransfer make the call with the failure code mapping, and passes the JSON answer to
// readCadReport. The organization and project ids travel as headers, the part, versions and layers
// in the body.
constexpr const char* kCadFunction = "project-documents";
// This message covers fields of the wrong form, found before decoding; kIntegrity covers content
// that does not decode or does not match its stated size and hash.
constexpr const char* kDelivery = "Invalid CAD report delivery";
constexpr const char* kIntegrity = "CAD report integrity failure";

bool isText(const kit::Json* value, std::string_view expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

}  // namespace

std::string_view cadVerdictName(CadVerdict verdict) {
  switch (verdict) {
    case CadVerdict::match:
      return "match";
    case CadVerdict::different:
      return "different";
    case CadVerdict::blocked:
      return "blocked";
    case CadVerdict::uncertain:
      return "uncertain";
  }
  // Reached only by a value outside the enum, which reads as uncertain rather than as a match.
  return "uncertain";
}

// Inverts cadVerdictName by trying each verdict, so the names are spelled in one place; a new
// verdict must join this list as well as the switch.
CadVerdict cadVerdictOf(std::string_view name) {
  for (CadVerdict verdict :
       {CadVerdict::match, CadVerdict::different, CadVerdict::blocked, CadVerdict::uncertain}) {
    if (cadVerdictName(verdict) == name) return verdict;
  }
  // The name comes from the reply, so the message takes at most 40 characters of it.
  throw kit::ArgumentError("Unknown CAD verdict: " + std::string(name.substr(0, 40)));
}

kit::http::Headers cadComparisonHeaders(const CadComparison& comparison) {
  kit::http::Headers headers;
  headers.add("x-project-operation", "compare-cad");
  headers.add("x-organization-id", comparison.organizationId.value());
  headers.add("x-project-id", comparison.projectId.value());
  return headers;
}

kit::Json cadComparisonBody(const CadComparison& comparison) {
  return kit::Json{{"partId", comparison.partId.value()},
                   {"expectedRevision", comparison.expectedRevision},
                   {"dxfVersionId", comparison.dxfVersionId.value()},
                   {"stepVersionId", comparison.stepVersionId.value()},
                   {"layers", comparison.layers}};
}

std::string cadComparisonFailureCode(const std::optional<std::string>& bodyCode) {
  static const RefusalCodeTable table({{{"projects.revision_conflict"}, "projects.revision_conflict"},
                                       {{"parts.cad_stale"}, "parts.cad_stale"},
                                       {{"parts.cad_denied"}, "projects.access_denied"},
                                       {{"parts.cad_invalid"}, "projects.invalid_input"}},
                                      "parts.cad_unavailable");
  // A missing code becomes the empty text, which no row lists, so it ends as
  // "parts.cad_unavailable".
  return table.map(bodyCode.value_or(""));
}

CadReport readCadReport(const kit::Json& reply) {
  const kit::Json* file = reply.isObject() ? reply.find("file") : nullptr;
  if (file == nullptr || !file->isObject()) throw kit::FormatError("Invalid part response");
  const kit::Json* length = file->find("byteLength");
  const kit::Json* base64 = file->find("bytesBase64");
  // The order matters: pointers and kinds are tested before values are read, and the length is
  // bounded before the arithmetic. Padded base64 uses four characters for each started group of
  // three bytes, so a byteLength of 10 requires 4 * ((10 + 2) / 3) = 16 characters, and a wrong
  // size is refused before any decoding.
  if (length == nullptr || length->kind() != kit::Json::Kind::integer || length->asInt() < 1 ||
      length->asInt() > kMaxCadReportBytes || base64 == nullptr || !base64->isString() ||
      static_cast<std::int64_t>(base64->asString().size()) != 4 * ((length->asInt() + 2) / 3) ||
      !isText(file->find("mimeType"), "application/pdf") || !isText(file->find("artifactId"), "report-pdf") ||
      !isText(file->find("safeFileName"), "dxf-step-preflight.pdf"))
    throw kit::FormatError(kDelivery);
  std::string pdf;
  try {
    pdf = kit::base64Decode(base64->asString());
  } catch (const kit::FormatError&) {
    throw kit::FormatError(kIntegrity);
  }
  const kit::Json* sha = file->find("sha256");
  // The encoded size leaves room for doubt, since 16 characters can hold 10, 11 or 12 bytes, so
  // the decoded size is compared exactly. The hash is taken over the decoded bytes and must be
  // spelled just as sha256Hex writes it.
  if (static_cast<std::int64_t>(pdf.size()) != length->asInt() || sha == nullptr || !sha->isString() ||
      kit::sha256Hex(pdf) != sha->asString())
    throw kit::FormatError(kIntegrity);
  const kit::Json* verdict = reply.find("verdict");
  // A missing or unknown verdict is an ArgumentError, unlike the FormatError of a bad file, so
  // callers that catch one do not catch both by that type.
  if (verdict == nullptr || !verdict->isString()) throw kit::ArgumentError("Unknown CAD verdict");
  return CadReport{.pdf = std::move(pdf), .verdict = cadVerdictOf(verdict->asString())};
}

kit::Future<CadReport> compareCad(std::shared_ptr<kit::backend::Client> client, CadComparison comparison,
                                  TransferFailure failure) {
  // Both ids become header values, so they are checked before any request is built; a bad one ends
  // the call with the caller's own failure type.
  if (!isHeaderId(comparison.organizationId.value()) || !isHeaderId(comparison.projectId.value()))
    std::rethrow_exception(failure("projects.invalid_input"));
  kit::backend::FunctionInvokeOptions options;
  options.headers = cadComparisonHeaders(comparison);
  options.body = cadComparisonBody(comparison);
  // Only the body's code decides the failure; the integer argument is ignored.
  TransferCodeOf codeOf = [](const std::optional<std::string>& code, int) {
    return cadComparisonFailureCode(code);
  };
  std::string function = kCadFunction;
  const kit::backend::FunctionResponse answer = co_await invokeTransfer(
      std::move(client), std::move(function), std::move(options), std::move(codeOf), std::move(failure));
  // An answer that is not JSON is passed on as an empty value, which readCadReport refuses as an
  // invalid part response.
  co_return readCadReport(answer.kind == kit::backend::FunctionBodyKind::json ? answer.json : kit::Json());
}

}  // namespace talvaris
