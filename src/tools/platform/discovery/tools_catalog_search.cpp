/*
 * Turns the text typed in the search field into the list shown below it. An edit stores the text
 * in query_ through setState, and the rebuild then either passes the builder the full registry or
 * asks the kept index for the ranked tools and wraps them in a new registry. The index is created
 * on the first non-blank query and reused until covers rejects it.
 */
#include "src/tools/platform/discovery/tools_catalog_search.h"

#include <optional>

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris {

namespace {

using namespace screen_names;

const ToolMessageRow kSearchTexts[] = {
#include "src/tools/platform/discovery/texts/tools_catalog_search_rows.inc"
};

class ToolsCatalogSearchState final : public kit::ui::State<ToolsCatalogSearch> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = kit::ui::LocaleScope::of(context);
    // A query of blanks alone counts as none: the full list stays and no clear button appears.
    const bool hasQuery = !kit::text::isBlank(query_);
    WidgetPtr clear;
    if (hasQuery) {
      clear = make<material::IconButton>(
          "close", material::IconButtonOptions{.onPressed =
                                                   [this] {
                                                     // The controller holds the visible text and query_
                                                     // the searched text, so both are emptied here;
                                                     // clearing one alone would leave the field and the
                                                     // list out of step.
                                                     controller_->clear();
                                                     if (mounted()) setState([&] { query_.clear(); });
                                                   },
                                               .tooltip = toolsSearchText("search.clear", language),
                                               .semanticsIdentifier = "tools-search-clear"});
    }
    WidgetPtr field = make<material::TextField>(material::TextFieldOptions{
        .controller = controller_,
        .decoration = {.labelText = toolsSearchText("search.label", language),
                       .hintText = toolsSearchText("search.hint", language),
                       .counterText = "",
                       .prefixIcon = "search",
                       .suffixIcon = std::move(clear)},
        .textInputAction = material::TextInputAction::search,
        .inputFormatters = {material::formatters::lengthLimit(kToolsSearchMaxLength)},
        .onChanged =
            [this](const std::string& text) {
              // The check keeps a late callback from calling setState on a state that has left the
              // tree.
              if (mounted()) setState([&] { query_ = text; });
            },
        .semanticsIdentifier = "tools-search"});

    WidgetPtr body;
    if (!hasQuery) {
      // Passes the widget's own registry pointer on unchanged, even when it is null.
      body = widget().builder(widget().registry);
    } else {
      auto found = indexFor(language).find(query_);
      if (found.empty()) {
        // Serves as both the visible text and the label of the live region, which lets screen
        // readers announce that nothing was found.
        const std::string text = toolsSearchText("search.empty", language);
        body = make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(16),
            kit::ui::keyed<kit::ui::Semantics>(
                kit::ui::Key("tools-search-empty"),
                kit::ui::SemanticsProperties{
                    .identifier = "tools-search-empty", .label = text, .liveRegion = true},
                make<kit::ui::Text>(text)));
        // Expanded stretches its child over the remaining height; the alignment keeps the hint at
        // the top left.
        body = make<kit::ui::Align>(std::move(body), kit::ui::Alignment::topLeft());
      } else {
        // Every rebuild with hits makes another registry, so a builder can't tell from the pointer
        // whether the results changed.
        body = widget().builder(std::make_shared<ToolRegistry>(std::move(found)));
      }
    }
    return make<kit::ui::Column>(
        WidgetList{make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 12, 16, 4), std::move(field)),
                   make<kit::ui::Expanded>(std::move(body))},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
  }

 private:
  // The index of the current tools, language and profiles; rebuilt only when one of them changes.
  const ToolSearchIndex& indexFor(const std::string& language) {
    // Stands in for a null registry; static, so it outlives the call.
    static const std::vector<std::shared_ptr<const TalvarisTool>> none;
    const auto& tools = widget().registry ? widget().registry->tools() : none;
    // An empty optional must be ruled out before covers is called. The index shares ownership of
    // its tools, so a new tool can't reuse the address of an indexed one and pass as the same
    // object.
    if (!index_ || !index_->covers(tools, language, widget().profiles))
      index_.emplace(tools, language, widget().profiles);
    // The reference holds until the next emplace, so use it at once, as build does.
    return *index_;
  }

  // Kept in the state rather than made in build, so the typed text survives rebuilds.
  std::shared_ptr<kit::ui::TextEditingController> controller_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::string query_;
  std::optional<ToolSearchIndex> index_;
};

}  // namespace

std::string toolsSearchText(std::string_view key, std::string_view language) {
  return localizeToolMessage(kSearchTexts, key, language);
}

std::unique_ptr<kit::ui::StateBase> ToolsCatalogSearch::createState() const {
  return std::make_unique<ToolsCatalogSearchState>();
}

}  // namespace talvaris
