// The stand-in's "contracts.generate": a contract draft of the form (schema talvaris.contract_draft v1)
// rendered from the engine's one test template, or a guided creator's document (talvaris.contract_export v2)
// printed from its type's template, into a PDF (LiberationSans embedded, Polish letters kept) and a DOCX
// package, with the bundle manifest that names both files and what they were made from.
//
//   ContractBundle bundle = renderContractBundle(draft, inputHash);   // refuses 22023 for a bad draft
//   ContractBundle exported = renderCreatorBundle(input, inputHash);  // {"document", "schemaVersion": 2}
#pragma once

#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::localbackend {

struct ContractBundleFile {
  std::string artifactId;
  std::string safeFileName;
  std::string mimeType;
  std::string bytes;
};

struct ContractBundle {
  std::vector<ContractBundleFile> files;  // the PDF, then the DOCX
  kit::Json manifest;                     // talvaris.contract_bundle v1
};

// The engine's test template, whose SHA-256 is the form's template digest.
const std::string& contractTestTemplate();

// RFC 8785 text of JSON whose numbers are integers (keys sorted, strings minimally escaped).
std::string canonicalJsonText(const kit::Json& value);

// Refuses (22023) a draft that does not name the test template or lacks its parties, or whose canonical
// hash differs from `inputHash`.
ContractBundle renderContractBundle(const kit::Json& draft, const std::string& inputHash);

// Refuses (22023) an export input that is not {"document": a creator document of a template of the
// engine, "schemaVersion": 2, "protectedResourceRef"?} or whose canonical hash differs from `inputHash`.
// The manifest is talvaris.contract_bundle v2.
ContractBundle renderCreatorBundle(const kit::Json& input, const std::string& inputHash);

// The PDF of `lines` on A4 pages in LiberationSans (the first line as the title); exposed for its tests.
std::string contractPdf(const std::vector<std::string>& lines);
// A DOCX package of one paragraph per line.
std::string contractDocx(const std::vector<std::string>& lines);

}  // namespace talvaris::localbackend
