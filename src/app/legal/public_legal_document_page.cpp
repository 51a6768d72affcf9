// The public legal document page: one request at a time, replaced when the store, key or language
// changes or the reader refreshes; a replaced request's answer is dropped.
#include "src/app/legal/public_legal_document_page.h"

#include <variant>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "src/app/legal/legal_markdown_preview.h"
#include "src/app/legal/texts/legal_pages_keyed_texts.h"
#include "src/l10n/localization_scope.h"
#include "src/l10n/public_locale_controller.h"
#include "src/legal/platform_settings_store.h"
#include "src/shared/controls/app_logo.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Loads one published legal document and shows how far that load has come. Each build compares the
// store, key and language with those of the last request and calls start when one differs; start
// takes a ticket, resets the result and spawns load. load turns the store's answer into one
// variant value and stores it only while its ticket is the latest. build then lets std::visit
// choose the bodyFor overload, so a new alternative in the variant needs an overload of its own to
// compile.
struct LegalPending {};
// The store failed, which says nothing about whether the document exists.
struct LegalFailed {};
// The store answered that there is no published document. This is kept apart from a failure
// because only this case can offer the Polish original.
struct LegalUnpublished {};
using LegalPageResult = std::variant<LegalPending, LegalFailed, LegalUnpublished, PublicLegalDocument>;

class PublicLegalDocumentPageState final : public ConsumerState<PublicLegalDocumentPage> {
 public:
  WidgetPtr build(BuildContext& context) override {
    // The canonical code is used throughout: for the comparison below, for the request and for the
    // test against "pl".
    const std::string language =
        canonicalLanguageCode(requiredScopeLanguageCode(context, "PublicLegalDocumentPage"));
    std::shared_ptr<PlatformSettingsStore> store = ref().watch(platformSettingsStoreProvider);
    // An empty `key_` marks the first build, so the first request needs no separate
    // initialisation.
    if (store != store_ || !key_ || *key_ != widget().documentKey || language != language_) {
      store_ = store;
      key_ = widget().documentKey;
      language_ = language;
      // No setState is needed here: the result is reset before it is visited below, so this same
      // build already shows the progress.
      start();
    }
    const LegalPagesTexts strings = LegalPagesTexts::ofScope(context);
    const ThemeData& theme = Theme::of(context);
    WidgetPtr body =
        std::visit([&](const auto& result) -> WidgetPtr { return bodyFor(result, strings, theme); }, result_);
    return make<Scaffold>(ScaffoldOptions{
        .appBar = make<AppBar>(AppBarOptions{
            .titleWidget = make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 34})}),
        .body = std::move(body)});
  }

 private:
  // Needs `key_` to be set. It changes `result_` without asking for a rebuild, so a caller outside
  // build has to wrap it in setState.
  void start() {
    // Taking a new ticket makes the earlier ones outdated, which is how a running request loses
    // its right to store a result.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    result_ = LegalPending{};
    // The request gets its own copies of store, key and language, so a later change of the fields
    // cannot alter it midway.
    kit::spawn(load(std::static_pointer_cast<PublicLegalDocumentPageState>(retain()), generation, store_,
                    *key_, language_));
  }

  // A static coroutine that takes the state as a shared pointer: the parameter lives in the
  // coroutine's frame and keeps the state alive across the await, even when the page has been
  // removed.
  static kit::Future<void> load(std::shared_ptr<PublicLegalDocumentPageState> self,
                                kit::RequestClock<>::Ticket generation,
                                std::shared_ptr<PlatformSettingsStore> store, PlatformLegalDocumentKey key,
                                std::string language) {
    LegalPageResult result = LegalFailed{};
    try {
      std::optional<PublicLegalDocument> document = co_await store->getPublishedLegalDocument(key, language);
      if (document) {
        result = std::move(*document);
      } else {
        result = LegalUnpublished{};
      }
    } catch (...) {
      // Every exception ends here, so the page leaves the progress state whatever the store
      // throws.
      result = LegalFailed{};
    }
    // Checked after the await, since the page can be removed or a newer request begun during the
    // wait.
    if (!self->mounted() || !self->clock_.isLatest(generation)) co_return;
    self->setState([&] { self->result_ = std::move(result); });
  }

  // Shows the progress again in place of the old content. The pending body has no refresh button,
  // so a reader cannot stack up requests with it.
  void refresh() {
    if (!store_ || !key_) return;
    setState([&] { start(); });
  }

  WidgetPtr refreshButton(const LegalPagesTexts& strings) {
    return keyed<TextButton>(
        Key("legal-document-refresh"), std::string(strings.text("publicLegalRefresh")),
        ButtonOptions{.onPressed = [this] { refresh(); }, .icon = make<Icon>("refresh")});
  }

  WidgetPtr bodyFor(const LegalPending&, const LegalPagesTexts& strings, const ThemeData&) {
    return make<Center>(
        make<Semantics>(SemanticsProperties{.label = std::string(strings.text("publicLegalLoading"))},
                        make<CircularProgressIndicator>()));
  }

  WidgetPtr bodyFor(const LegalFailed&, const LegalPagesTexts& strings, const ThemeData&) {
    return make<Center>(
        make<Column>(WidgetList{keyed<Text>(Key("legal-document-read-failed"),
                                            std::string(strings.text("publicLegalReadFailed"))),
                                SizedBox::ofHeight(12), refreshButton(strings)},
                     FlexOptions{.mainAxisSize = MainAxisSize::min}));
  }

  WidgetPtr bodyFor(const LegalUnpublished&, const LegalPagesTexts& strings, const ThemeData&) {
    WidgetList children;
    // Polish is the original itself, so a reader in Polish has no other version to be offered.
    const bool polish = language_ == "pl";
    // Outside Polish the notice speaks of a pending translation, in the language the request was
    // made for.
    const std::string notice =
        polish ? std::string(strings.text("publicLegalUnavailable"))
               : std::string(LegalPagesTexts(language_).text("publicLegalTranslationPending"));
    children.push_back(
        keyed<Text>(Key("legal-document-unavailable"), notice, TextOptions{.align = TextAlign::center}));
    children.push_back(SizedBox::ofHeight(12));
    if (!polish) {
      children.push_back(
          keyed<TextButton>(Key("legal-document-polish-original"),
                            std::string(LegalPagesTexts(language_).text("publicLegalOriginal")),
                            ButtonOptions{.onPressed = [this] { switchToPolish(); }}));
    }
    children.push_back(refreshButton(strings));
    return make<Center>(
        make<Padding>(EdgeInsets::all(24),
                      make<Column>(std::move(children), FlexOptions{.mainAxisSize = MainAxisSize::min})));
  }

  // The title and version label come from the document, the surrounding texts from the interface
  // language.
  WidgetPtr bodyFor(const PublicLegalDocument& document, const LegalPagesTexts& strings,
                    const ThemeData& theme) {
    TextStyle title = theme.textTheme.headlineSmall;
    title.fontWeight = 700;
    WidgetList children{
        make<Text>(document.displayName, TextOptions{.style = title}),
        SizedBox::ofHeight(4),
        make<Text>(fillPlaceholder(strings.text("publicLegalVersion"), "version", document.versionLabel),
                   TextOptions{.style = theme.textTheme.bodyMedium}),
        SizedBox::ofHeight(8),
        make<Text>(std::string(strings.text("publicLegalContentNotice")),
                   TextOptions{.style = theme.textTheme.bodySmall}),
        make<Align>(refreshButton(strings), Alignment::centerLeft()),
        SizedBox::ofHeight(8),
        make<LegalMarkdownPreview>(document.contentMarkdown)};
    return make<SingleChildScrollView>(make<Padding>(
        EdgeInsets::all(24),
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                      .mainAxisSize = MainAxisSize::min})));
  }

  // Changes only the language preference. The new language reaches build through the scope,
  // differs from `language_` and so starts the request for the Polish text.
  void switchToPolish() {
    try {
      ref().read(publicLocaleProvider.notifier())->select(SupportedAppLocale::polish);
    } catch (const std::exception&) {
      // A closed preference leaves the language as it is; the page stays usable.
    }
  }

  // This and the next two fields hold what the current request was started for, not what is on
  // screen.
  std::shared_ptr<PlatformSettingsStore> store_;
  std::optional<PlatformLegalDocumentKey> key_;
  std::string language_;
  kit::RequestClock<> clock_;
  LegalPageResult result_ = LegalPending{};
};

}  // namespace

std::unique_ptr<StateBase> PublicLegalDocumentPage::createState() const {
  return std::make_unique<PublicLegalDocumentPageState>();
}

}  // namespace talvaris
