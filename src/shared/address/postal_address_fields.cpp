// The address fields element.
#include "src/shared/address/postal_address_fields.h"

#include <algorithm>

#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/texts/address_keyed_texts.h"

namespace talvaris {

namespace {

using namespace kit::ui::widget_names;

// Lays out a column with the draft's legacy line and its remove button, if there is such a line,
// followed by the form fields for the wanted components. The shared draft holds all the edited
// data: typing goes straight into its controllers, and onChanged just tells the owner that
// something changed. Length checks run through the validator given to each field, so the enclosing
// form decides when they show.
class PostalAddressFieldsState final : public kit::ui::State<PostalAddressFields> {
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PostalAddressFieldsOptions& o = widget().options;
    AddressTexts strings = AddressTexts::of(context);
    const std::string language = strings.languageCode();
    WidgetList children;
    if (o.draft && o.draft->legacy()) {
      const material::ThemeData& theme = material::Theme::of(context);
      kit::ui::TextStyle note = theme.textTheme.bodySmall;
      note.color = theme.colorScheme.onSurfaceVariant;
      children.push_back(make<kit::ui::Text>(std::string(strings.text("postalLegacy")),
                                             kit::ui::TextOptions{.style = note}));
      children.push_back(kit::ui::SizedBox::ofHeight(4));
      children.push_back(make<material::SelectableText>(*o.draft->legacy()));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("postal-address-remove-legacy"), std::string(strings.text("postalRemoveLegacy")),
              material::ButtonOptions{.onPressed = o.enabled
                                                       ? std::function<void()>([this] { removeLegacy(); })
                                                       : std::function<void()>{}}),
          kit::ui::Alignment::centerLeft(), std::nullopt, 1.0));
      children.push_back(kit::ui::SizedBox::ofHeight(8));
    }
    bool firstField = true;
    for (const PostalAddressComponent& c : postalAddressComponents()) {
      std::string key(c.key);
      // The list filters but does not order: fields appear in the order of
      // postalAddressComponents(), a name unknown there adds nothing, and an empty list shows no
      // field.
      if (o.fields && std::find(o.fields->begin(), o.fields->end(), key) == o.fields->end()) continue;
      if (!o.draft) continue;
      // The gap goes before a field and not after it, so skipped components leave no stray space:
      // three shown fields get two gaps.
      if (!firstField) children.push_back(kit::ui::SizedBox::ofHeight(12));
      firstField = false;
      // Copied because o refers into the widget, while the closure is kept by the field.
      auto onChanged = o.onChanged;
      children.push_back(kit::ui::keyed<material::TextFormField>(
          kit::ui::Key("postal-address-" + key),
          material::TextFormFieldOptions{
              .field = {.controller = o.draft->controller(key),
                        .decoration = {.labelText = std::string(strings.text(c.labelKey))},
                        .enabled = o.enabled,
                        .onChanged =
                            [onChanged](const std::string&) {
                              if (onChanged) onChanged();
                            },
                        .semanticsIdentifier = "postal-address-" + key},
              .validator = [key, language](const std::string& text) {
                // The key and language are copies from this build, so the message follows a new
                // language once the element is built again.
                return validatePostalAddressComponent(key, text, language);
              }}));
    }
    return make<kit::ui::Column>(
        std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // The draft changes inside setState so that the next build drops the legacy block. The owner is
  // told afterwards and therefore already sees the draft without the line.
  void removeLegacy() {
    if (!widget().options.draft) return;
    setState([&] { widget().options.draft->setLegacy(std::nullopt); });
    if (widget().options.onChanged) widget().options.onChanged();
  }
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PostalAddressFields::createState() const {
  return std::make_unique<PostalAddressFieldsState>();
}

// Finds the component by key and compares lengths; none means valid, and that is also the answer
// for a key that is not in the table.
std::optional<std::string> validatePostalAddressComponent(const std::string& key, const std::string& text,
                                                          const std::string& languageCode) {
  for (const PostalAddressComponent& c : postalAddressComponents()) {
    if (c.key != key) continue;
    // Trimming comes first and the count is in code points, not bytes: 20 times "ł" is 40 bytes
    // but counts as 20.
    if (kit::text::codePointLength(kit::text::trim(text)) > c.maxCodePoints) {
      return std::string(AddressTexts(languageCode).text("postalFieldTooLong"));
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace talvaris
