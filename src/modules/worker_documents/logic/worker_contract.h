// The worker contract draft: the contract type a worker's form of employment asks for, the address that
// opens the contract creator on it, and the checks of a contract PDF attached to the worker's documents.
//
//   auto type = talvaris::worker_documents::workerContractType(worker.roleDetails.employmentForm);
//   std::string address = workerContractLaunchAddress(type);  // "/tools/contracts_b2b?...&mode=draft"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents {

// "uop_trial" -> "pl.employment.trial", ...; none for "other", none or anything else.
std::optional<std::string> workerContractType(const std::optional<std::string>& employmentForm);

// "/tools/contracts_b2b" with "contractType" (when there is one) and "mode" = "draft".
std::string workerContractLaunchAddress(const std::optional<std::string>& contractType);

// What a file is attached under once: its safe name, ":" and the SHA-256 of its bytes.
std::string workerContractDedupeKey(std::string_view safeFileName, std::string_view sha256);

struct AttachedContractFile {
  OrganizationId organizationId;
  workforce::WorkerId workerId;
  std::string sha256;
  std::string mimeType;
  std::int64_t byteSize = 0;
};

// kit::FormatError "Worker document version mismatch" unless the document is the worker's, in the
// organization, with a verified current version of exactly this file.
void requireAttachedContract(const WorkerDocument& document, const AttachedContractFile& file);

}  // namespace talvaris::worker_documents
