// The legal documents pane of the platform settings: the four documents with the state of their draft and
// published versions, a read-only preview of a draft and the full-page editor of one document. Only the
// platform operator sees it; every result after an await is applied only under SettingsScope, and the
// pane locks itself for good once the platform context confirms that the operator's scope is gone.
//
//   make<LegalDocumentsSection>();
#pragma once

#include "kit/ui/consumer.h"
#include "src/legal/platform_settings_store.h"

namespace talvaris::platform_admin {

class LegalDocumentsSection final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

// The lines of one document's card below its label, as shown (the dates in `language`, local time).
std::vector<std::string> legalDocumentSummaryLines(const PlatformLegalDocumentSummary& summary,
                                                   std::string_view language);

}  // namespace talvaris::platform_admin
