// The legal documents list, its preview and the way to the editor.
#include "src/modules/platform_admin/ui/legal_documents_section.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/app/legal/legal_markdown_preview.h"
#include "src/core/text_table.h"
#include "src/legal/platform_legal_documents.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/legal_document_editor_page.h"
#include "src/modules/platform_admin/ui/settings_scope.h"
#include "src/shared/controls/app_button.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Returns three to five lines in a fixed order: status, published version, draft, then the draft's
// change date and the effective date if they are set. It takes the language instead of a context,
// so it can be called without a widget tree.
std::vector<std::string> legalDocumentSummaryLines(const PlatformLegalDocumentSummary& summary,
                                                   std::string_view language) {
  const WorkspaceTexts texts{std::string(language)};
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const auto date = [language](const kit::DateTime& at) {
    return kit::intl::formatDateTime(at, "yMd", language);
  };
  std::vector<std::string> lines;
  lines.push_back(std::string(PlatformAdminTexts(std::string(language)).text("columnStatus")) + ": " +
                  t(summary.isPublished() ? "adminLegalPublishedStatus" : "adminLegalDraftStatus"));
  // A published document without a label still gets its line, with a dash in place of the version.
  // The draft line below does the same.
  lines.push_back(summary.isPublished() ? fillPlaceholder(t("adminLegalPublishedLine"), "version",
                                                          summary.publishedVersionLabel.value_or("—"))
                                        : t("adminLegalPublishedNone"));
  // The draft's id decides whether there is a draft, not its label: an id without a label reads as
  // a draft with a dash, and a label without an id as no draft.
  lines.push_back(summary.draftVersionId ? fillPlaceholder(t("adminLegalDraftLine"), "version",
                                                           summary.draftVersionLabel.value_or("—"))
                                         : t("adminLegalDraftNone"));
  if (summary.draftUpdatedAt)
    lines.push_back(fillPlaceholder(t("adminLegalChangedLine"), "date", date(*summary.draftUpdatedAt)));
  if (summary.effectiveAt)
    lines.push_back(fillPlaceholder(t("adminLegalEffectiveDate"), "date", date(*summary.effectiveAt)));
  return lines;
}

namespace {

// Tied to one scope for its whole life; the state reads the store from it and checks it again
// after each await.
class LegalDocuments final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit LegalDocuments(SettingsScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SettingsScope scope;
};

enum class ListPhase { loading, failed, ready };

// The list moves from loading to ready or failed, and reload takes it back to loading. Work that
// waits on the store runs as a coroutine that holds on to this state and, once resumed, touches
// the widget tree only if current() still holds.
class LegalDocumentsState final : public kit::ui::ConsumerState<LegalDocuments> {
 public:
  // The phase already starts as loading, so the first build shows the indicator without a setState
  // here.
  void initState() override { kit::spawn(load()); }
  // Makes the weak references handed out earlier read as null, so the condition given to the
  // preview dialog turns false.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkspaceTexts texts = WorkspaceTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // Loading and failed return from the switch; only ready goes on to the cards, so documents_ is
    // not shown while a reload runs or after it failed.
    switch (phase_) {
      case ListPhase::loading:
        return kit::ui::keyed<kit::ui::Center>(
            Key("legal-list-loading"),
            make<material::CircularProgressIndicator>(
                std::nullopt, material::ProgressOptions{.semanticsLabel = t("adminLegalListLoading")}));
      case ListPhase::failed:
        return make<kit::ui::Column>(
            WidgetList{kit::ui::keyed<kit::ui::Text>(Key("legal-list-failed"), t("adminLegalListReadFailed")),
                       kit::ui::SizedBox::ofHeight(12),
                       kit::ui::keyed<controls::AppButton>(
                           Key("legal-list-retry"), t("adminLegalRetry"),
                           controls::AppButtonOptions{.onPressed = [this] { kit::spawn(reload()); },
                                                      .semanticsIdentifier = "legal-list-retry"})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                 .mainAxisSize = kit::ui::MainAxisSize::min});
      case ListPhase::ready:
        break;
    }
    if (documents_.empty()) return make<kit::ui::Text>(t("adminLegalListEmpty"));
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle labelStyle = theme.textTheme.titleMedium;
    labelStyle.fontWeight = 700;
    WidgetList cards;
    for (const PlatformLegalDocumentSummary& summary : documents_) {
      // The gap goes before each card but the first, so three documents get two gaps and no space
      // trails the last one.
      if (!cards.empty()) cards.push_back(kit::ui::SizedBox::ofHeight(12));
      // The RPC name of the document ends its card and button keys, as in edit-legal-terms. The
      // tests find the buttons by these keys.
      const std::string wire(PlatformLegalDocumentKeyRpc::rpcValue(summary.documentKey));
      WidgetList lines{
          make<kit::ui::Text>(std::string(platformLegalDocumentLabel(context, summary.documentKey)),
                              kit::ui::TextOptions{.style = labelStyle})};
      for (std::string& line : legalDocumentSummaryLines(summary, texts.languageCode())) {
        lines.push_back(kit::ui::SizedBox::ofHeight(4));
        lines.push_back(make<kit::ui::Text>(std::move(line)));
      }
      lines.push_back(kit::ui::SizedBox::ofHeight(12));
      // Both buttons capture a copy of the summary, because a reload replaces documents_ and a
      // reference into it would dangle.
      lines.push_back(make<kit::ui::Row>(WidgetList{
          kit::ui::keyed<controls::AppButton>(
              Key("edit-legal-" + wire), std::string(PlatformAdminTexts::of(context).text("edit")),
              controls::AppButtonOptions{.onPressed = [this, summary] { kit::spawn(openEditor(summary)); },
                                         .icon = "edit",
                                         .size = controls::AppButtonSize::small,
                                         .semanticsIdentifier = "edit-legal-" + wire}),
          kit::ui::SizedBox::ofWidth(8),
          kit::ui::keyed<controls::AppButton>(
              Key("preview-legal-" + wire), t("adminLegalPreview"),
              controls::AppButtonOptions{.onPressed = [this, summary] { kit::spawn(preview(summary)); },
                                         .icon = "visibility",
                                         .variant = controls::AppButtonVariant::secondary,
                                         .size = controls::AppButtonSize::small,
                                         .semanticsIdentifier = "preview-legal-" + wire})}));
      cards.push_back(kit::ui::keyed<material::Card>(
          Key("legal-document-" + wire),
          make<kit::ui::Column>(std::move(lines),
                                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
          material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)}));
    }
    return kit::ui::keyed<kit::ui::Column>(
        Key("legal-documents"), std::move(cards),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // The mounted check must come first: the scope is read through the widget, which a disposed
  // state can no longer rely on. It is false as well once the scope no longer holds, even if the
  // widget is still there.
  bool current() { return mounted() && widget().scope.holds(ref()); }

  // Reads the list and applies only the newest answer. It does not set the loading phase itself;
  // the initial value or reload does that.
  kit::Future<void> load() {
    // Kept in the coroutine frame so that the state outlives the wait even if the widget is
    // removed meanwhile.
    auto self = retain();
    // Numbers this read. If a second one starts before the first is answered, they are 1 and 2;
    // the first then finds 2 in listGeneration_ and drops its result, whichever answer arrives
    // first.
    const std::int64_t generation = ++listGeneration_;
    // A shared pointer of its own keeps the store alive during the call, whatever happens to the
    // widget.
    const std::shared_ptr<PlatformSettingsStore> store = widget().scope.store;
    std::optional<std::vector<PlatformLegalDocumentSummary>> listed;
    try {
      kit::Future<std::vector<PlatformLegalDocumentSummary>> listing = store->listLegalDocuments();
      listed = co_await std::move(listing);
    } catch (...) {
      // A throw from the call itself and one from the await both end here, and an empty optional
      // stands for failure from now on. An empty list is a success and shows its own text.
      listed.reset();
    }
    if (!current() || generation != listGeneration_) co_return;
    setState([&] {
      // After a failure documents_ keeps its old content, but the failed phase hides it behind the
      // retry button.
      phase_ = listed ? ListPhase::ready : ListPhase::failed;
      if (listed) documents_ = std::move(*listed);
    });
  }

  kit::Future<void> reload() {
    auto self = retain();
    // The scope can end between the button press and this coroutine, and setState must not run on
    // a state that is gone.
    if (!current()) co_return;
    setState([this] { phase_ = ListPhase::loading; });
    kit::Future<void> loading = load();
    co_await std::move(loading);
  }

  // Shows the markdown of the working draft, not that of the published version. The draft is read
  // anew on each press, since the summary carries no content.
  kit::Future<void> preview(PlatformLegalDocumentSummary summary) {
    auto self = retain();
    if (!current()) co_return;
    // A later press takes a higher number, so a slow answer for one document cannot open its
    // dialog after another was asked for.
    const std::int64_t generation = ++previewGeneration_;
    std::optional<PlatformLegalDocumentDraft> draft;
    try {
      kit::Future<PlatformLegalDocumentDraft> reading =
          widget().scope.store->getLegalDocumentDraft(summary.documentKey);
      draft = co_await std::move(reading);
    } catch (...) {
      draft.reset();
    }
    // Must come before the first use of context() below, because the widget may have been removed
    // during the read.
    if (!current() || generation != previewGeneration_) co_return;
    const WorkspaceTexts texts = WorkspaceTexts::of(context());
    if (!draft) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(texts.text("adminLegalPreviewFailed"))});
      co_return;
    }
    const std::string label(platformLegalDocumentLabel(context(), summary.documentKey));
    WidgetPtr dialog = kit::ui::keyed<material::AlertDialog>(
        Key("legal-preview-dialog"),
        material::AlertDialogOptions{
            .title = fillPlaceholder(std::string(texts.text("adminLegalPreviewTitle")), "document", label),
            .content = make<kit::ui::SizedBox>(
                640, 480,
                make<kit::ui::SingleChildScrollView>(make<LegalMarkdownPreview>(draft->contentMarkdown))),
            .actions = {kit::ui::keyed<material::TextButton>(
                Key("legal-preview-close"), std::string(PlatformAdminTexts::of(context()).text("close")),
                material::ButtonOptions{
                    .onPressed = [ctx = &context()] { material::Navigator::of(*ctx).pop(); }})}});
    // The condition stays true while this state lives and no newer preview has begun. It holds a
    // weak reference and not this, as it may be asked after the state is gone.
    kit::Future<std::optional<bool>> showing =
        showSettingsDialog(context(), widget().scope, std::move(dialog), [alive = alive_.get(), generation] {
          const LegalDocumentsState* state = alive.get();
          return state != nullptr && state->previewGeneration_ == generation;
        });
    co_await std::move(showing);
  }

  // Opens the editor with the key alone and waits until its route is closed. The list is then read
  // again whether or not anything was saved, because the push does not report a change.
  kit::Future<void> openEditor(PlatformLegalDocumentSummary summary) {
    auto self = retain();
    if (!current()) co_return;
    kit::Future<std::optional<std::monostate>> editing = material::Navigator::of(context()).push(
        material::pageRoute([key = summary.documentKey](kit::ui::BuildContext&) {
          return make<LegalDocumentEditorPage>(key);
        }));
    co_await std::move(editing);
    // The scope may have ended while the editor was open; the list is then left as it is.
    if (!current()) co_return;
    kit::Future<void> reloading = reload();
    co_await std::move(reloading);
  }

  ListPhase phase_ = ListPhase::loading;
  // The last list read successfully; it has a meaning only in the ready phase.
  std::vector<PlatformLegalDocumentSummary> documents_;
  std::int64_t listGeneration_ = 0;
  // Counted apart from the list reads, so that a reload of the list does not discard a preview
  // that is still loading.
  std::int64_t previewGeneration_ = 0;
  kit::WeakFactory<LegalDocumentsState> alive_{this};  // last member, so it dies first
};

// Defined down here because LegalDocumentsState must be a complete type for make_unique, and it is
// declared after the widget.
std::unique_ptr<kit::ui::StateBase> LegalDocuments::createState() const {
  return std::make_unique<LegalDocumentsState>();
}

}  // namespace

// The gate supplies both the scope and the key. The key has to be passed on to the list: with a
// different key the list starts over with a new state, instead of keeping documents read under an
// earlier scope.
WidgetPtr LegalDocumentsSection::build(kit::ui::BuildContext&) const {
  return make<SettingsScopeGate>(SettingsScopeGateOptions{.build = [](const SettingsScope& scope, Key key) {
    return kit::ui::keyed<LegalDocuments>(std::move(key), scope);
  }});
}

}  // namespace talvaris::platform_admin
