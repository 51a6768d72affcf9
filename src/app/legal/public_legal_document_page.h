// PublicLegalDocumentPage: the published version of one platform legal document, read anonymously in
// the interface language; when that language has none, a notice and the switch to the Polish original.
//
//   make<PublicLegalDocumentPage>(PlatformLegalDocumentKey::terms)
#pragma once

#include "kit/ui/consumer.h"
#include "src/legal/platform_legal_documents.h"

namespace talvaris {

class PublicLegalDocumentPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PublicLegalDocumentPage(PlatformLegalDocumentKey documentKey) : documentKey(documentKey) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PlatformLegalDocumentKey documentKey;
};

}  // namespace talvaris
