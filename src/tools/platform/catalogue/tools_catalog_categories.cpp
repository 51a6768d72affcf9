/*
 * Shows the catalogue's online tools and specialist programs as two tabs, and looks up the texts
 * they use. One flag in the state picks the tab: the chips set it, and each build turns it into
 * the index of a stack that holds both tabs. The texts come from a table compiled into this unit,
 * read through toolsCategoriesText with the language of the surrounding locale scope.
 */
#include "src/tools/platform/catalogue/tools_catalog_categories.h"

#include <stdexcept>

#include "kit/intl/language.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/visibility.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris {

namespace {

using namespace screen_names;

// The rows are expanded from the .inc file at compile time, which lets the static_assert below
// stop the build on an unsorted row.
constexpr TextTableEntry kCategoryTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/platform/catalogue/texts/tools_catalog_categories_texts.inc"
#include "src/core/text_table.h"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCategoryTexts), "tools_catalog_categories_texts.inc stays sorted by key");

class ToolsCatalogCategoriesState final : public kit::ui::State<ToolsCatalogCategories> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = kit::ui::LocaleScope::of(context);
    // A chip is selected when its own value equals specialist_, so exactly one of the two is lit.
    auto chip = [&](const char* textKey, const char* id, bool specialist) {
      return make<material::ChoiceChip>(
          toolsCategoriesText(textKey, language),
          material::ChipOptions{.selected = specialist_ == specialist,
                                .onSelected =
                                    [this, specialist](bool) {
                                      // Tapping the chip that is already selected changes nothing
                                      // and causes no rebuild.
                                      if (mounted() && specialist_ != specialist) {
                                        setState([&] { specialist_ = specialist; });
                                      }
                                    },
                                .semanticsIdentifier = id});
    };
    WidgetPtr chips = make<kit::ui::Padding>(
        kit::ui::EdgeInsets::only(16, 12, 16, 0),
        make<kit::ui::Row>(WidgetList{chip("specialistOnline", "tools-category-online", false),
                                      kit::ui::SizedBox::ofWidth(8),
                                      chip("specialistApps", "tools-category-specialist", true)}));
    // The tile is given no onTap, so it presents the program without opening anything.
    WidgetPtr programs = kit::ui::keyed<kit::ui::SingleChildScrollView>(
        kit::ui::Key("specialist-programs"),
        make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(16),
            make<kit::ui::Column>(
                WidgetList{make<material::Card>(make<material::ListTile>(material::ListTileOptions{
                    .leading = make<kit::ui::Icon>("auto_awesome"),
                    .title = toolsCategoriesText("specialistVeltrinBrand", language),
                    .subtitle = toolsCategoriesText("specialistVeltrinSubtitle", language),
                    .semanticsIdentifier = "desktop-catalog-veltrin"}))},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
    // IndexedStack keeps both children built and shows one: index 0 is the search, 1 the programs.
    // Putting only the chosen child here would discard the other tab's state on a switch. Expanded
    // limits the stack to the height left under the chips.
    return make<kit::ui::Column>(
        WidgetList{chips, make<kit::ui::Expanded>(make<kit::ui::IndexedStack>(
                              specialist_ ? 1 : 0, WidgetList{widget().search, std::move(programs)}))},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
  }

 private:
  bool specialist_ = false;
};

}  // namespace

// The language is first reduced to its main subtag, so "de-AT" reads the German column; codes
// other than "pl" and "de" fall through to English. The result is a copy that the caller owns.
std::string toolsCategoriesText(std::string_view key, std::string_view language) {
  const std::string code = kit::intl::canonicalLanguageSubtag(language);
  if (const TextTableEntry* row = findTextEntry(kCategoryTexts, key)) {
    return std::string(code == "pl" ? row->pl : code == "de" ? row->de : row->en);
  }
  throw std::out_of_range("Unknown tools category text: " + std::string(key));
}

std::span<const TextTableEntry> toolsCatalogCategoriesTextTable() {
  return kCategoryTexts;
}

std::unique_ptr<kit::ui::StateBase> ToolsCatalogCategories::createState() const {
  return std::make_unique<ToolsCatalogCategoriesState>();
}

}  // namespace talvaris
