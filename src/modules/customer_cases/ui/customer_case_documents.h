// CustomerCaseDocuments: the files of a case at the bottom of its detail page: the page of documents with
// their verified versions, one upload at a time (a failed upload other than an invalid file stays pending
// and "retry" sends the same bytes, name and request id), downloads through the bound saver, and the file
// budget shortcut when the quota blocks an upload.
//
//   make<talvaris::customer_cases::CustomerCaseDocuments>(scope, caseId, /*uploadsAllowed=*/true);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"

namespace talvaris::customer_cases {

inline constexpr std::uint64_t kCaseDocumentMaxBytes = 8388608;

class CustomerCaseDocuments final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerCaseDocuments(ScopeRecord scope, CustomerCaseId caseId, bool uploadsAllowed)
      : scope(std::move(scope)), caseId(std::move(caseId)), uploadsAllowed(uploadsAllowed) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const CustomerCaseId caseId;
  const bool uploadsAllowed;
};

}  // namespace talvaris::customer_cases
