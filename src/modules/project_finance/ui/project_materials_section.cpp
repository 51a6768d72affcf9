// The materials section and its purchase-list download.
#include "src/modules/project_finance/ui/project_materials_section.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/project_finance/logic/purchase_list_file.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::project_finance {
namespace {

namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

class MaterialsSectionState final : public kit::ui::ConsumerState<ProjectMaterialsSection> {
 public:
  bool current() { return mounted() && projects::scopeIsLive(ref(), widget().scope); }

  MaterialsPageKey pageKey() const {
    return MaterialsPageKey{.afterId = cursor_,
                            .includeArchived = includeArchived_,
                            .projectId = widget().projectId,
                            .purchaseOnly = purchaseOnly_,
                            .scope = widget().scope};
  }

  kit::Future<void> exportPurchaseList() {
    auto self = retain();
    if (!current() || exporting_) co_return;
    const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context());
    setState([this] {
      exporting_ = true;
      exportMessage_.clear();
    });
    std::string message;
    try {
      const PurchaseListKey key{.projectId = widget().projectId, .scope = widget().scope};
      auto subscription = ref().container().listen(projectPurchaseListProvider(key), [](auto*, auto&) {});
      kit::Future<std::vector<ProjectMaterial>> reading =
          ref().container().read(projectPurchaseListProvider(key).future());
      const std::vector<ProjectMaterial> list = co_await reading;
      if (!current()) co_return;
      if (list.empty()) {
        message = "purchaseEmpty";
      } else {
        const std::string language = s.language();
        std::string bytes =
            encodeProjectPurchaseList(purchaseListHeadings(language), language, list,
                                      [&s](std::string_view unit) { return std::string(s.unit(unit)); });
        PurchaseListSaver save = ref().read(purchaseListSaverProvider);
        kit::Future<void> saving = save(std::string(s.text("exportPurchaseList")) + ".csv", std::move(bytes));
        co_await saving;
      }
    } catch (const projects::ProjectFailure& failure) {
      message = failure.code() == "projects.purchase_export_limit" ? "exportLimit" : "exportFailed";
    } catch (...) {
      message = "exportFailed";
    }
    if (!current()) co_return;
    setState([this, message] {
      exporting_ = false;
      exportMessage_ = message;
    });
  }

  WidgetPtr materialTile(const ProjectMaterialsStrings& s, const ProjectMaterial& m) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string unit(s.unit(m.unitKey));
    const auto q = [&](const MaterialQuantity& value) {
      std::string text = value.canonical();
      if (s.language() == "pl" || s.language() == "de")
        for (char& c : text)
          if (c == '.') c = ',';
      return text + " " + unit;
    };
    std::string subtitle = t("required") + ": " + q(m.required) + " · " + t("delivered") + ": " +
                           q(m.delivered) + " · " + t("consumed") + ": " + q(m.consumed) + "\n" +
                           t("available") + ": " + q(m.available);
    if (!m.shortage.isZero()) subtitle += " · " + t("shortage") + ": " + q(m.shortage);
    if (!m.overrun.isZero()) subtitle += " · " + t("overrun") + ": " + q(m.overrun);
    std::string title = m.name + " · " + t(m.sourceKind);
    if (m.needOn) title += " · " + projects::projectDateValue(*m.needOn);
    if (m.isArchived()) title += " · " + t("archived");
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key("material-" + m.materialId),
        material::ListTileOptions{.title = title, .subtitle = subtitle, .dense = true, .isThreeLine = true});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectMaterialsStrings s = ProjectMaterialsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList rows{
        make<kit::ui::Row>(
            WidgetList{
                make<kit::ui::Expanded>(make<kit::ui::Text>(
                    t("title"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge})),
                kit::ui::keyed<material::OutlinedButton>(
                    kit::ui::Key("materials-export"), t(exporting_ ? "exporting" : "exportPurchaseList"),
                    material::ButtonOptions{.onPressed = exporting_
                                                             ? std::function<void()>()
                                                             : [this] { kit::spawn(exportPurchaseList()); },
                                            .icon = make<kit::ui::Icon>("download")})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}),
        make<kit::ui::Text>(t("boundary"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
        make<kit::ui::Text>(t("exportBoundary"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
    if (exporting_) rows.push_back(make<material::LinearProgressIndicator>(std::nullopt));
    if (!exportMessage_.empty())
      rows.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("materials-export-message"), t(exportMessage_)));
    rows.push_back(make<kit::ui::Wrap>(
        WidgetList{
            make<kit::ui::ConstrainedBox>(
                kit::ui::BoxConstraints{.maxWidth = 320},
                make<material::CheckboxListTile>(
                    t("purchaseOnly"),
                    material::CheckboxOptions{.value = purchaseOnly_,
                                              .onChanged =
                                                  [this](std::optional<bool> v) {
                                                    setState([this, v] {
                                                      purchaseOnly_ = v.value_or(false);
                                                      cursor_.reset();
                                                      stack_.clear();
                                                    });
                                                  },
                                              .semanticsIdentifier = "materials-purchase-only"})),
            make<kit::ui::ConstrainedBox>(
                kit::ui::BoxConstraints{.maxWidth = 320},
                make<material::CheckboxListTile>(
                    t("includeArchived"), material::CheckboxOptions{.value = includeArchived_,
                                                                    .onChanged =
                                                                        [this](std::optional<bool> v) {
                                                                          setState([this, v] {
                                                                            includeArchived_ =
                                                                                v.value_or(false);
                                                                            cursor_.reset();
                                                                            stack_.clear();
                                                                          });
                                                                        },
                                                                    .semanticsIdentifier =
                                                                        "materials-include-archived"}))},
        kit::ui::WrapOptions{.spacing = 8}));
    const kit::AsyncValue<ProjectMaterialPage>& page = ref().watch(projectMaterialsProvider(pageKey()));
    if (page.isLoading()) {
      rows.push_back(make<material::LinearProgressIndicator>(std::nullopt));
    } else if (page.hasError()) {
      const bool denied = projects::isProjectFailure(page.error(), "projects.access_denied");
      rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("materials-error"),
                                                   t(denied ? "denied" : "unavailable")));
      kit::ProviderContainer* container = &ref().container();
      const MaterialsPageKey key = pageKey();
      rows.push_back(make<kit::ui::Align>(
          make<material::TextButton>(
              t("retry"),
              material::ButtonOptions{
                  .onPressed = [container, key] { container->invalidate(projectMaterialsProvider(key)); }}),
          kit::ui::Alignment::centerLeft()));
    } else if (page.hasValue()) {
      const ProjectMaterialPage& value = page.requireValue();
      if (value.items.empty())
        rows.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("materials-empty"), t("empty")));
      for (const ProjectMaterial& m : value.items) rows.push_back(materialTile(s, m));
      WidgetList paging;
      if (!stack_.empty())
        paging.push_back(make<material::TextButton>("‹", material::ButtonOptions{.onPressed = [this] {
                                                      setState([this] {
                                                        cursor_ = stack_.back();
                                                        stack_.pop_back();
                                                      });
                                                    }}));
      if (value.nextCursor) {
        const std::string next = *value.nextCursor;
        paging.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("materials-more"), t("more"), material::ButtonOptions{.onPressed = [this, next] {
              setState([this, next] {
                stack_.push_back(cursor_);
                cursor_ = next;
              });
            }}));
      }
      if (!paging.empty()) rows.push_back(make<kit::ui::Row>(std::move(paging)));
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("project-materials"),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), projects::spacedColumn(std::move(rows), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .semanticsIdentifier = "project-materials"});
  }

 private:
  bool purchaseOnly_ = false;
  bool includeArchived_ = false;
  bool exporting_ = false;
  std::string exportMessage_;
  std::optional<std::string> cursor_;
  std::vector<std::optional<std::string>> stack_;
};

}  // namespace

const kit::Provider<PurchaseListSaver> purchaseListSaverProvider =
    kit::Provider<PurchaseListSaver>([](kit::Ref&) -> PurchaseListSaver {
      throw kit::StateError("PurchaseListSaver not composed");
    }).named("purchaseListSaverProvider");

std::unique_ptr<kit::ui::StateBase> ProjectMaterialsSection::createState() const {
  return std::make_unique<MaterialsSectionState>();
}

}  // namespace talvaris::project_finance
