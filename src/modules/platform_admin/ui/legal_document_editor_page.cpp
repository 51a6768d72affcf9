// The legal document editor.
#include "src/modules/platform_admin/ui/legal_document_editor_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/os/file_picker.h"
#include "kit/os/picked_file_reader.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/legal/legal_markdown_preview.h"
#include "src/core/platform_port_providers.h"
#include "src/core/text_table.h"
#include "src/legal/platform_legal_documents.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"
#include "src/modules/platform_admin/logic/legal_review_file.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/settings_scope.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Carries the document key and the settings scope to the state, which does all the work. Both are
// const, so one widget stands for one document in one scope.
class LegalDocumentEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  LegalDocumentEditor(PlatformLegalDocumentKey documentKey, SettingsScope scope)
      : documentKey(documentKey), scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PlatformLegalDocumentKey documentKey;
  const SettingsScope scope;
};

// Loads the stored draft into two text controllers, tracks unsaved changes, and saves or publishes
// the texts. Its coroutines hold the state with retain() and test current() again after waiting,
// because the page may have closed or its scope may have ended meanwhile. busy_ marks a running
// save or publish; loading_ marks a running read.
class LegalDocumentEditorState final : public kit::ui::ConsumerState<LegalDocumentEditor> {
 public:
  void initState() override {
    // The listeners are attached before the first load, so text put in by load() reaches edited()
    // too; applying_ keeps it from counting as the user's edit.
    version_->addListener([this] { edited(); });
    content_->addListener([this] { edited(); });
    // Starts as the present moment in local time, including the time of day. load() leaves it
    // alone; only chooseDate() replaces it.
    effectiveAt_ = kit::SystemClock().now().toLocal();
    kit::spawn(load());
  }
  void dispose() override {
    // Raising the generation makes a running load's result stale, and invalidating alive_ makes an
    // open dialog's liveness test return false.
    ++loadGeneration_;
    alive_.invalidate();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string label(platformLegalDocumentLabel(context, widget().documentKey));
    return make<material::PopScope>(
        kit::ui::keyed<material::Scaffold>(
            Key("legal-document-editor-page"),
            material::ScaffoldOptions{
                .appBar = make<material::AppBar>(material::AppBarOptions{.title = label}), .body = body()}),
        material::PopScope::Options{.canPop = !dirty_ && !busy_, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) kit::spawn(leave());
                                    }});
  }

 private:
  std::string t(std::string_view key) { return std::string(WorkspaceTexts::of(context()).text(key)); }

  // Shows one of three views: progress, a failed read with a retry, or the editor. Loading is
  // tested first, so a retry shows progress at once.
  WidgetPtr body() {
    if (loading_) {
      return make<kit::ui::Center>(make<material::CircularProgressIndicator>(
          std::nullopt, material::ProgressOptions{.semanticsLabel = t("adminLegalLoading")}));
    }
    if (loadFailed_) {
      return make<kit::ui::Center>(make<kit::ui::Column>(
          WidgetList{kit::ui::keyed<kit::ui::Text>(Key("legal-draft-read-failed"), t("adminLegalReadFailed")),
                     kit::ui::SizedBox::ofHeight(12),
                     kit::ui::keyed<controls::AppButton>(
                         Key("legal-draft-retry"), t("adminLegalRetry"),
                         controls::AppButtonOptions{.onPressed = [this] { kit::spawn(load()); },
                                                    .semanticsIdentifier = "legal-draft-retry"})},
          kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
    }
    // While busy_ is set the buttons get an empty action. The handlers still test busy_
    // themselves, because a button built earlier may be pressed after the state has changed.
    const auto enabled = [this](std::function<void()> action) {
      return busy_ ? std::function<void()>() : std::move(action);
    };
    WidgetList column{make<kit::ui::Text>(t("adminLegalContentNotice")), kit::ui::SizedBox::ofHeight(12),
                      make<kit::ui::Align>(kit::ui::keyed<controls::AppButton>(
                                               Key("legal-load-review"), t("adminLegalLoadReview"),
                                               controls::AppButtonOptions{
                                                   .onPressed = enabled([this] { kit::spawn(loadReview()); }),
                                                   .icon = "file_open",
                                                   .variant = controls::AppButtonVariant::secondary,
                                                   .semanticsIdentifier = "legal-load-review"}),
                                           kit::ui::Alignment::centerLeft())};
    // This mark stays when the texts are edited after loading the file. Whether they still match
    // is decided in publish(), not here.
    if (review_) {
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("legal-review-loaded"), t("adminLegalReviewLoaded")));
    }
    // A label of blanks alone counts as no published version. Otherwise the trimmed label is
    // shown, so " 1.2 " reads "1.2".
    if (publishedLabel_ && !kit::text::trim(*publishedLabel_).empty()) {
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("legal-published-version-banner"),
                                        fillPlaceholder(t("adminLegalPublishedBanner"), "version",
                                                        std::string(kit::text::trim(*publishedLabel_)))));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    column.push_back(kit::ui::keyed<controls::AppTextField>(
        Key("legal-document-version"),
        controls::AppTextFieldOptions{.controller = version_,
                                      .label = t("adminLegalVersion"),
                                      .readOnly = busy_,
                                      .semanticsIdentifier = "legal-document-version"}));
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    // The preview renders the controller's present text, saved or not. The text lives in content_
    // and not in the field, so switching back and forth loses nothing.
    if (previewMode_) {
      column.push_back(kit::ui::keyed<LegalMarkdownPreview>(Key("legal-document-preview"), content_->text()));
    } else {
      column.push_back(kit::ui::keyed<material::TextField>(
          Key("legal-document-editor"),
          material::TextFieldOptions{.controller = content_,
                                     .decoration = {.labelText = t("adminLegalContent")},
                                     .keyboardType = kit::ui::TextInputType::multiline,
                                     .readOnly = busy_,
                                     .maxLines = 0,
                                     .minLines = 16,
                                     .semanticsIdentifier = "legal-document-editor"}));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    column.push_back(make<kit::ui::Wrap>(
        WidgetList{kit::ui::keyed<controls::AppButton>(
                       Key("legal-preview-toggle"), t(previewMode_ ? "adminLegalEdit" : "adminLegalPreview"),
                       controls::AppButtonOptions{.onPressed = enabled([this] {
                                                    setState([this] { previewMode_ = !previewMode_; });
                                                  }),
                                                  .icon = "visibility",
                                                  .variant = controls::AppButtonVariant::secondary,
                                                  .semanticsIdentifier = "legal-preview-toggle"}),
                   kit::ui::keyed<controls::AppButton>(
                       Key("save-legal-draft"), busy_ ? t("adminOrgFormSaving") : t("adminLegalSaveDraft"),
                       controls::AppButtonOptions{.onPressed = enabled([this] { kit::spawn(saveDraft()); }),
                                                  .icon = "save",
                                                  .semanticsIdentifier = "save-legal-draft"}),
                   kit::ui::keyed<controls::AppButton>(
                       Key("legal-reload"), t("adminLegalReload"),
                       controls::AppButtonOptions{.onPressed = enabled([this] { kit::spawn(load()); }),
                                                  .icon = "refresh",
                                                  .variant = controls::AppButtonVariant::ghost,
                                                  .semanticsIdentifier = "legal-reload"})},
        kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    column.push_back(kit::ui::SizedBox::ofHeight(16));
    column.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("legal-effective-date"),
        fillPlaceholder(t("adminLegalEffectiveDate"), "date", format(effectiveAt_))));
    column.push_back(kit::ui::SizedBox::ofHeight(8));
    column.push_back(make<kit::ui::Align>(
        kit::ui::keyed<controls::AppButton>(
            Key("legal-choose-date"), t("adminLegalChooseDate"),
            controls::AppButtonOptions{.onPressed = enabled([this] { kit::spawn(chooseDate()); }),
                                       .icon = "calendar_today",
                                       .variant = controls::AppButtonVariant::secondary,
                                       .semanticsIdentifier = "legal-choose-date"}),
        kit::ui::Alignment::centerLeft()));
    column.push_back(kit::ui::SizedBox::ofHeight(16));
    column.push_back(make<kit::ui::Align>(
        kit::ui::keyed<controls::AppButton>(
            Key("publish-legal-document"), t("adminLegalPublishVersion"),
            controls::AppButtonOptions{.onPressed = enabled([this] { kit::spawn(publish()); }),
                                       .icon = "publish",
                                       .semanticsIdentifier = "publish-legal-document"}),
        kit::ui::Alignment::centerLeft()));
    return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min})));
  }

  // The locale's short numeric date of the effective date's own day.
  std::string format(const kit::DateTime& at) {
    return kit::intl::formatDate(at.date(), "yMd", WorkspaceTexts::of(context()).languageCode());
  }

  // mounted() comes first, so widget() and ref() are used only while the state is in the tree.
  // Test this again after each wait before touching the context or the fields.
  bool current() { return mounted() && widget().scope.holds(ref()); }

  // Only the first edit after a clean state causes a rebuild; later keystrokes return early.
  // Typing the old text back does not clear dirty_.
  void edited() {
    if (applying_ || dirty_) return;
    setState([this] { dirty_ = true; });
  }

  // Replaces both texts without marking them as edited. The callers set dirty_ themselves: load()
  // to false, loadReview() to true.
  void setTexts(const std::string& version, const std::string& content) {
    applying_ = true;
    version_->setText(version);
    content_->setText(content);
    applying_ = false;
  }

  void showMessage(const char* key) {
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = t(key)});
  }

  // Asks a yes or no question and returns true only for an explicit yes while the page is still
  // current. A dialog closed without an answer gives an empty optional, which counts as no.
  kit::Future<bool> confirm(std::string title, std::string message, std::string confirmLabel) {
    auto self = retain();
    if (!current()) co_return false;
    kit::Future<std::optional<bool>> asking =
        showSettingsDialog(context(), widget().scope,
                           make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
                               .title = std::move(title),
                               .message = std::move(message),
                               .confirmLabel = std::move(confirmLabel),
                               .cancelLabel = std::string(PlatformAdminTexts::of(context()).text("cancel"))}),
                           [alive = alive_.get()] { return alive.get() != nullptr; });
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == true && current();
  }

  // Tells whether the unsaved texts may be given up: no while busy, yes at once when nothing is
  // unsaved, otherwise the user's answer. loadReview() uses the same question before it replaces
  // edited texts.
  kit::Future<bool> confirmLeave() {
    auto self = retain();
    if (busy_ || !current()) co_return false;
    if (!dirty_) co_return true;
    kit::Future<bool> asking =
        confirm(t("adminLegalUnsaved"), t("adminLegalDiscardQuestion"), t("adminLegalDiscard"));
    co_return co_await std::move(asking);
  }

  kit::Future<void> leave() {
    auto self = retain();
    if (busy_) co_return;
    kit::Future<bool> asking = confirmLeave();
    if (co_await std::move(asking) && mounted()) {
      // dirty_ is cleared before the pop because canPop is built from it.
      setState([this] { dirty_ = false; });
      material::Navigator::of(context()).pop();
    }
  }

  // Serves the first read, the retry and the reload. A running save or publish blocks it, so fresh
  // texts cannot replace those being sent.
  kit::Future<void> load() {
    auto self = retain();
    if (!current() || busy_) co_return;
    // loading_ does not stop a second load, so each one takes a number. If load 1 answers after
    // load 2 has started, 1 differs from 2 and its result is dropped, leaving the fields to load
    // 2.
    const std::int64_t generation = ++loadGeneration_;
    setState([this] {
      loading_ = true;
      loadFailed_ = false;
    });
    std::optional<PlatformLegalDocumentDraft> draft;
    try {
      kit::Future<PlatformLegalDocumentDraft> reading =
          widget().scope.store->getLegalDocumentDraft(widget().documentKey);
      draft = co_await std::move(reading);
    } catch (...) {
      // Any failure ends as an empty draft, which turns into loadFailed_ below. The texts and
      // dirty_ then keep their values.
      draft.reset();
    }
    if (!current() || generation != loadGeneration_) co_return;
    if (draft) setTexts(draft->versionLabel, draft->contentMarkdown);
    setState([&] {
      loading_ = false;
      loadFailed_ = !draft;
      if (draft) {
        publishedLabel_ = draft->publishedVersionLabel;
        // The fields now hold the stored draft and not the file's texts, so the review no longer
        // applies and publish() takes the plain path.
        review_.reset();
        dirty_ = false;
      }
    });
  }

  // Saving, publishing and loading a review need texts that were really read: after a failed load
  // the fields may be empty or old, and saving them would overwrite the stored draft.
  bool editable() const { return !loading_ && !loadFailed_ && !busy_; }

  kit::Future<void> saveDraft() {
    auto self = retain();
    if (!current() || !editable()) co_return;
    // These copies are what is sent, and the fields are compared with them afterwards. The version
    // is trimmed, the content is sent exactly as typed.
    const std::string content = content_->text();
    const std::string version(kit::text::trim(version_->text()));
    setState([this] { busy_ = true; });
    bool saved = true;
    try {
      kit::Future<PlatformLegalDocumentDraft> saving =
          widget().scope.store->saveLegalDocumentDraft(widget().documentKey, content, version);
      co_await std::move(saving);
    } catch (...) {
      saved = false;
    }
    if (!current()) co_return;
    setState([&] {
      if (saved)
        dirty_ = content_->text() != content || std::string(kit::text::trim(version_->text())) != version;
      busy_ = false;
    });
    // An exception does not prove that nothing was stored, for instance when only the reply was
    // lost, so the message says unconfirmed.
    showMessage(saved ? "adminLegalDraftSaved" : "adminLegalDraftUnconfirmed");
  }

  // Reads a review from a JSON file and puts its version and Polish text into the fields. Nothing
  // is sent to the store; that waits for a save or publish.
  kit::Future<void> loadReview() {
    auto self = retain();
    if (!current() || !editable()) co_return;
    const std::string content = content_->text();
    const std::string version = version_->text();
    // Compares the raw texts with those at the start. It is tested after the file picker and again
    // after the question, so edits or a reload made in between are not overwritten.
    const auto unchanged = [&] { return content_->text() == content && version_->text() == version; };
    const std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
    if (!picker) co_return;
    std::optional<kit::PickedFile> file;
    try {
      kit::Future<std::optional<kit::PickedFile>> picking = picker->pickFileToOpen(
          kit::OpenFileOptions{.title = t("adminLegalLoadReview"), .filters = {{"JSON", {"json"}}}});
      file = co_await std::move(picking);
    } catch (...) {
      file.reset();
    }
    if (!file || !current() || loading_ || busy_ || !unchanged()) co_return;
    std::optional<LegalDocumentReview> review;
    try {
      kit::Future<std::optional<std::string>> reading =
          kit::readPickedFile(std::move(*file), kLegalReviewFileLimit);
      const std::optional<std::string> bytes = co_await std::move(reading);
      // A file without a readable result is turned into an exception, so it ends in the same
      // message as one that cannot be parsed.
      if (!bytes) throw kit::FormatError("Invalid review file.");
      review = readLegalReviewFile(*bytes, widget().documentKey);
    } catch (...) {
      review.reset();
    }
    if (!review) {
      if (current()) showMessage("adminLegalReviewInvalid");
      co_return;
    }
    // The file would replace unsaved work, so the user must agree first. A no leaves the texts and
    // any earlier review as they were.
    if (dirty_) {
      kit::Future<bool> asking = confirmLeave();
      if (!co_await std::move(asking)) co_return;
    }
    if (!current() || loading_ || busy_ || !unchanged()) co_return;
    // The texts are taken before review is moved into review_ below; after that move the local
    // value must not be read.
    setTexts(review->versionLabel(), review->polish());
    setState([&] {
      review_ = std::move(review);
      // setTexts() does not mark an edit, yet these texts are not in the store, so leaving must
      // ask.
      dirty_ = true;
    });
  }

  kit::Future<void> chooseDate() {
    auto self = retain();
    if (!current() || busy_) co_return;
    kit::Future<std::optional<kit::Date>> choosing =
        material::showDatePicker(context(), material::DatePickerOptions{.initialDate = effectiveAt_.date(),
                                                                        .firstDate = kit::Date(2024, 1, 1),
                                                                        .lastDate = kit::Date(2100, 1, 1)});
    const std::optional<kit::Date> chosen = co_await std::move(choosing);
    if (!chosen || !current()) co_return;
    setState([&] {
      // The chosen day becomes local midnight: 5 March 2026 gives 2026-03-05 00:00, without the
      // time of day that the initial value carries.
      effectiveAt_ = kit::DateTime::local(chosen->year(), chosen->month(), chosen->day());
      dirty_ = true;
    });
  }

  // Publishes exactly what the user confirmed. It copies the texts, date and review, checks them,
  // asks, runs the extra verification for a reviewed document, compares the fields with the
  // copies, then saves the draft and publishes it. busy_ is set only after the questions, which is
  // why that second comparison is needed.
  kit::Future<void> publish() {
    auto self = retain();
    if (!current() || !editable()) co_return;
    const std::string content = content_->text();
    const std::string version(kit::text::trim(version_->text()));
    const kit::DateTime effectiveAt = effectiveAt_;
    const std::optional<LegalDocumentReview> review = review_;
    // A loaded review covers its exact texts. A single space added to the content afterwards stops
    // the publish here, before the user is asked.
    if (review && (review->polish() != content || review->versionLabel() != version)) {
      showMessage("adminLegalReviewChanged");
      co_return;
    }
    // Unfinished text is refused before the question. The store can refuse it too, which the end
    // of this method handles by looking for LEGAL_TODO.
    if (legalDocumentContainsTodo(content)) {
      showMessage("adminLegalTodo");
      co_return;
    }
    const std::string label(platformLegalDocumentLabel(context(), widget().documentKey));
    std::string summary =
        fillPlaceholder(fillPlaceholder(fillPlaceholder(t("adminLegalPublishSummary"), "document", label),
                                        "version", version),
                        "date", format(effectiveAt));
    if (review) summary += "\n" + t("adminLegalReviewLoaded");
    kit::Future<bool> asking = confirm(t("adminLegalPublishQuestion"), summary, t("adminLegalPublishAction"));
    if (!co_await std::move(asking) || !current() || busy_) co_return;
    if (review) {
      const organization_people::OwnerAccessStepUp stepUp =
          ref().read(organization_people::organizationOwnerAccessStepUpProvider);
      // Starts false, so a reviewed document is not published when no step-up is provided. A plain
      // document skips this verification.
      bool verified = false;
      if (stepUp) {
        kit::Future<bool> verifying = stepUp(context());
        verified = co_await std::move(verifying);
      }
      if (!verified || !current()) co_return;
    }
    // Both absent counts as the same; otherwise all three values must match. The presence test
    // comes first, so review_ is read only when it holds a value. A reload during the question
    // clears review_, giving true against false, and the publish stops.
    const bool reviewSame = review.has_value() == review_.has_value() &&
                            (!review || (review_->polish() == review->polish() &&
                                         review_->versionLabel() == review->versionLabel() &&
                                         review_->approvalRef() == review->approvalRef()));
    if (content_->text() != content || std::string(kit::text::trim(version_->text())) != version ||
        !(effectiveAt_ == effectiveAt) || !reviewSame || busy_) {
      showMessage("adminLegalChangedReview");
      co_return;
    }
    setState([this] { busy_ = true; });
    // Holds the store through both calls, independently of the widget that supplied it.
    const std::shared_ptr<PlatformSettingsStore> store = widget().scope.store;
    std::exception_ptr failure;
    bool stopped = false;
    try {
      kit::Future<PlatformLegalDocumentDraft> saving =
          store->saveLegalDocumentDraft(widget().documentKey, content, version);
      // The draft is saved first because the plain publish call sends only the key, version and
      // date, without content. The stored draft must therefore already hold the confirmed text.
      const PlatformLegalDocumentDraft saved = co_await std::move(saving);
      // If the page lost its scope during the save, the draft remains stored but nothing is
      // published.
      if (!current()) {
        stopped = true;
      } else if (!review) {
        kit::Future<std::vector<PlatformLegalDocumentSummary>> publishing =
            store->publishLegalDocument(widget().documentKey, version, effectiveAt);
        co_await std::move(publishing);
      } else {
        // A reviewed publish names the saved version by its id, tying the review to that draft.
        // Without an id the exception leads to the failure message.
        if (!saved.versionId) throw kit::StateError("the saved draft has no version id");
        kit::Future<std::vector<PlatformLegalDocumentSummary>> publishing =
            store->publishReviewedLegalDocument(widget().documentKey, *saved.versionId, *review, effectiveAt);
        co_await std::move(publishing);
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (stopped || !current()) co_return;
    if (!failure) {
      // Both flags are cleared before the pop, since canPop needs both to be false.
      setState([this] {
        dirty_ = false;
        busy_ = false;
      });
      showMessage("adminLegalPublished");
      material::Navigator::of(context()).pop();
      co_return;
    }
    std::string text;
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      // Only standard exceptions carry a text. Any other leaves it empty, which leads to the
      // general unconfirmed message.
      text = e.what();
    } catch (...) {
    }
    // dirty_ is left as it was, so unsaved changes still hold the page after a failed publish.
    setState([this] { busy_ = false; });
    showMessage(text.find("LEGAL_TODO") != std::string::npos ? "adminLegalTodo"
                                                             : "adminLegalPublishUnconfirmed");
  }

  std::shared_ptr<kit::ui::TextEditingController> version_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> content_ =
      std::make_shared<kit::ui::TextEditingController>();
  kit::DateTime effectiveAt_;
  // True from the start, so a build before load() has run shows progress and not empty fields.
  bool loading_ = true;
  bool loadFailed_ = false;
  bool busy_ = false;
  bool previewMode_ = false;
  bool dirty_ = false;
  // True only inside setTexts(), where it tells the listeners that the change is not the user's.
  bool applying_ = false;
  std::int64_t loadGeneration_ = 0;
  std::optional<std::string> publishedLabel_;
  // Set by loadReview() and cleared by a successful load. Its presence decides which publish call
  // is made and whether the extra verification runs.
  std::optional<LegalDocumentReview> review_;
  kit::WeakFactory<LegalDocumentEditorState> alive_{this};  // last member, so it dies first
};

std::unique_ptr<kit::ui::StateBase> LegalDocumentEditor::createState() const {
  return std::make_unique<LegalDocumentEditorState>();
}

}  // namespace

kit::ui::WidgetPtr LegalDocumentEditorPage::build(kit::ui::BuildContext&) const {
  // Copied so that the callback below holds the key itself and does not depend on this widget
  // still existing.
  const PlatformLegalDocumentKey document = documentKey;
  return make<SettingsScopeGate>(SettingsScopeGateOptions{
      .build = [document](
                   const SettingsScope& scope,
                   Key key) { return kit::ui::keyed<LegalDocumentEditor>(std::move(key), document, scope); },
      .keySuffix = "|" + std::string(PlatformLegalDocumentKeyRpc::rpcValue(documentKey)),
      .frame =
          [](WidgetPtr text) {
            // The gate's own text gets the same page key as the loaded editor, so the page is
            // found under one key in both cases.
            return kit::ui::keyed<material::Scaffold>(Key("legal-document-editor-page"),
                                                      material::ScaffoldOptions{.body = std::move(text)});
          }});
}

}  // namespace talvaris::platform_admin
