// The full-page editor of one platform legal document: the version label and markdown of its working
// draft, a preview, the draft save, the effective date, the import of a reviewed file with the Polish
// text and its English and German translations, and the publication of the Polish text alone or of the
// reviewed three-language version (which asks for the second factor). Every result after an await is
// applied only under SettingsScope; the page is keyed by the scope and the document.
//
//   Navigator::of(context).push(pageRoute([](BuildContext&) {
//     return make<LegalDocumentEditorPage>(PlatformLegalDocumentKey::terms); }));
#pragma once

#include "kit/ui/consumer.h"
#include "src/legal/platform_settings_store.h"

namespace talvaris::platform_admin {

class LegalDocumentEditorPage final : public kit::ui::StatelessWidget {
 public:
  explicit LegalDocumentEditorPage(PlatformLegalDocumentKey documentKey) : documentKey(documentKey) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const PlatformLegalDocumentKey documentKey;
};

}  // namespace talvaris::platform_admin
