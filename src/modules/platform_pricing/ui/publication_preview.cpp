// The publication preview dialog.
#include "src/modules/platform_pricing/ui/publication_preview.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/platform_pricing/logic/pricing_command.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {

using namespace kit::ui::widget_names;

// Turns the saved definition and the reply into a list of typed lines and lays them out in a
// scrollable dialog. publicationPreviewLines decides which terms appear and in what order; this
// method only picks a widget for each kind. The buttons do no publishing themselves: they close
// the route with a bool, and the caller acts on it.
WidgetPtr PublicationPreview::build(kit::ui::BuildContext& context) const {
  const PricingTexts texts = PricingTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList lines;
  for (PublicationPreviewLine& line : publicationPreviewLines(definition, reply, texts)) {
    // A modules line is drawn from its moduleKeys; its text is not used.
    if (line.kind == PublicationPreviewLine::Kind::modules) {
      WidgetList chips;
      for (const std::string& key : line.moduleKeys) {
        // Module names are looked up in the app's localizations through a display name key, while
        // the dialog's title and buttons use the pricing texts.
        chips.push_back(make<material::Chip>(
            resolveModuleDisplayName(AppLocalizations::of(context), displayNameKeyForModuleKey(key)),
            material::ChipOptions{}));
      }
      lines.push_back(
          make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    } else if (line.kind == PublicationPreviewLine::Kind::heading) {
      lines.push_back(
          make<kit::ui::Text>(line.text, kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    } else {
      lines.push_back(make<kit::ui::Text>(line.text));
    }
  }
  // Looked up once while the context is at hand. The button handlers keep this pointer instead of
  // the context, so the navigator state has to outlive the dialog's buttons.
  material::NavigatorState* navigator = &material::Navigator::of(context);
  return kit::ui::keyed<material::AlertDialog>(
      Key("owner-publication-preview"),
      material::AlertDialogOptions{
          .title = texts.text("preview"),
          .content = shared::controls::spacedColumn(std::move(lines), 6),
          .actions = {kit::ui::keyed<material::TextButton>(
                          Key("owner-publication-cancel"), texts.text("cancel"),
                          material::ButtonOptions{.onPressed = [navigator] { navigator->pop(false); }}),
                      kit::ui::keyed<material::FilledButton>(
                          Key("owner-publication-publish"), texts.text("publish"),
                          material::ButtonOptions{.onPressed = [navigator] { navigator->pop(true); }})},
          .scrollable = true});
}

}  // namespace talvaris::platform_pricing
