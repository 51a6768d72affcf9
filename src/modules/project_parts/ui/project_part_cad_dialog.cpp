// The CAD hand-off dialog.
#include "src/modules/project_parts/ui/project_part_cad_dialog.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_parts/logic/part_command_outcome.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"

namespace talvaris::project_parts {
namespace {

using namespace kit::ui::widget_names;
using project_documents::ProjectDocument;
using project_documents::ProjectDocumentVersion;

// Lets the user choose a DXF, a STEP and a PDF report for a part, or make the report by comparing
// the two models, and closes with the three version ids. load collects document versions page by
// page into one list, which each picker filters by MIME type. compare first obtains a report and
// then uploads it through a pending write, so a failed upload can be repeated without comparing
// again. Both coroutines check current after waiting, before they change state. Another model or
// layer setting clears the report and the verdict.
constexpr const char* kDxf = "application/dxf";
constexpr const char* kStep = "model/step";
constexpr const char* kPdf = "application/pdf";

// Takes its own copy of the upload, so the prepared write keeps the original for another attempt.
kit::Future<ProjectDocument> sendReport(std::shared_ptr<project_documents::ProjectDocumentStore> store,
                                        project_documents::ProjectDocumentUpload upload) {
  return store->upload(std::move(upload));
}

class CadDialogState final : public kit::ui::ConsumerState<ProjectPartCadDialog> {
 public:
  const ProjectPart& part() const { return widget().part; }
  // False after the dialog is unmounted or once isValid says so. A missing isValid also counts as
  // not current, in which case load and compare do nothing.
  bool current() { return mounted() && widget().isValid && widget().isValid(); }

  void initState() override {
    // An earlier review presets the choices and the layers, with all layers if it names none. Its
    // verdict is not taken over.
    if (const std::optional<ProjectPartCadReview> review = part().cadReview()) {
      if (review->dxf) dxf_ = review->dxf->versionId;
      if (review->step) step_ = review->step->versionId;
      if (review->report) report_ = review->report->versionId;
      layers_ = review->layers.value_or(ProjectCadLayers::all);
    }
    // load changes state at once, so it is left until the frame is done. The weak reference turns
    // the callback into a no-op if the dialog is gone by then.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([weak = weak_.get()](kit::Duration) {
      if (CadDialogState* state = weak.get()) kit::spawn(state->load());
    });
  }

  // A preset id may belong to a version that no loaded page contains, so having an id is not
  // enough: a candidate must match both the id and the MIME type.
  bool known(const std::optional<DocumentVersionId>& id, std::string_view mime) const {
    return id && std::any_of(candidates_.begin(), candidates_.end(), [&](const ProjectDocumentVersion& v) {
             return v.versionId == *id && v.mimeType == mime;
           });
  }
  // A report added by compare can come again with a later page, so a listed version is skipped.
  // The order of arrival is the order shown in the pickers.
  void addCandidate(const ProjectDocumentVersion& version) {
    if (std::none_of(candidates_.begin(), candidates_.end(),
                     [&](const ProjectDocumentVersion& v) { return v.versionId == version.versionId; }))
      candidates_.push_back(version);
  }

  kit::Future<void> load() {
    // Held until the coroutine ends, because the dialog can be closed during the wait and the code
    // after it still uses members.
    auto self = retain();
    if (!current()) co_return;
    setState([this] {
      loading_ = true;
      loadErrorKey_.reset();
    });
    // The exception is carried out of the handler so that success and failure share the ending
    // that clears loading_.
    std::exception_ptr failure;
    try {
      std::shared_ptr<project_documents::ProjectDocumentStore> store =
          ref().read(project_documents::projectDocumentStoreProvider);
      // cursor_ is empty for the first page. It moves only after a page has arrived, so a retry
      // after a failure asks for the same page again.
      project_documents::ProjectDocumentListQuery query{
          .afterId = cursor_, .organizationId = part().organizationId(), .projectId = part().projectId()};
      kit::Future<project_documents::ProjectDocumentPage> listing = store->list(std::move(query));
      project_documents::ProjectDocumentPage page = co_await listing;
      if (!current()) co_return;
      setState([this, &page] {
        for (const ProjectDocument& document : page.items) {
          // Only the current version of a document is considered, and it must be verified and its
          // document not archived.
          if (document.isArchived() || !document.currentVersion || !document.currentVersion->verified)
            continue;
          const std::string& mime = document.currentVersion->mimeType;
          if (mime == kDxf || mime == kStep || mime == kPdf) addCandidate(*document.currentVersion);
        }
        cursor_ = page.nextCursor;
      });
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, &failure] {
      if (failure) loadErrorKey_ = cadFailureKey(failure);
      loading_ = false;
    });
  }

  kit::Future<void> compare() {
    auto self = retain();
    std::shared_ptr<ProjectPartCadComparator> comparator = ref().read(projectPartCadComparatorProvider);
    // No wait lies between this test and setting comparing_, so a second press during a comparison
    // starts nothing. It also ensures that dxf_ and step_ hold values when they are read below.
    if (!current() || comparing_ || comparator == nullptr || !dxf_ || !step_) co_return;
    setState([this] {
      comparing_ = true;
      compareErrorKey_.reset();
    });
    std::exception_ptr failure;
    try {
      // A write still pending means the comparison succeeded but its report was not stored. For
      // example, after a failed upload the next call skips this block and only sends the report
      // again.
      if (!reportWrite_.pending()) {
        // The choices cannot change while the comparison runs, as the pickers and the checkbox
        // have no handler while comparing_ is set.
        ProjectCadComparison comparison{.organizationId = part().organizationId(),
                                        .projectId = part().projectId(),
                                        .partId = part().partId(),
                                        .expectedRevision = part().revision(),
                                        .dxfVersionId = *dxf_,
                                        .stepVersionId = *step_,
                                        .layers = std::string(cadLayersName(layers_))};
        kit::Future<ProjectCadReport> comparing = comparator->compareCad(std::move(comparison));
        ProjectCadReport report = co_await comparing;
        if (!current()) co_return;
        std::shared_ptr<project_documents::ProjectDocumentStore> store =
            ref().read(project_documents::projectDocumentStoreProvider);
        project_documents::ProjectDocumentUpload upload{
            .bytes = report.pdf,
            .expectedRevision = 0,
            .fileName = kCadReportFileName,
            .kind = project_documents::ProjectDocumentKind::protocol,
            .organizationId = part().organizationId(),
            .projectId = part().projectId()};
        // The request id is fixed in the copy that the returned write captures, so running that
        // write again sends the same bytes under the same id. Store and upload are captured by
        // value, because the write can outlive this call.
        reportWrite_.prepare([store, upload](const std::string& requestId) {
          project_documents::ProjectDocumentUpload sent = upload;
          sent.requestId = requestId;
          return PendingWrite<ProjectDocument>::Write([store, sent] { return sendReport(store, sent); });
        });
        // The verdict is held back until the report is stored. It is a member rather than a local
        // so that a later retry, which skips the comparison, can still show it.
        setState([this, &report] { pendingVerdict_ = report.verdict; });
      }
      ProjectDocument saved = co_await reportWrite_.send();
      if (!current()) co_return;
      const std::optional<ProjectDocumentVersion>& version = saved.currentVersion;
      // An answer without a verified PDF version counts as a failure. The throw comes before the
      // drop below, so the report is not given up here.
      if (!version || !version->verified || version->mimeType != kPdf)
        throw kit::FormatError("Missing saved CAD report version");
      // The new version has to join the candidates as well: without that, known would refuse
      // report_, the picker would show no choice and attaching would stay disabled.
      setState([this, &version] {
        addCandidate(*version);
        report_ = version->versionId;
        verdict_ = pendingVerdict_;
        reportWrite_.drop();
      });
      // Makes the shared document list load again with the new report; this dialog's own
      // candidates already have it.
      ref().container().invalidate(project_documents::projectDocumentsProvider);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    // comparing_ is cleared on success and failure alike, which lets the dialog be closed again.
    setState([this, &failure] {
      if (failure) compareErrorKey_ = cadFailureKey(failure);
      comparing_ = false;
    });
  }

  // Gives up the unsaved report, which opens the pickers again and makes the next compare start
  // from a new comparison. pendingVerdict_ may keep its old value, since that comparison
  // overwrites it before it is read.
  void discardPending() {
    setState([this] {
      reportWrite_.drop();
      compareErrorKey_.reset();
    });
  }

  // One of the three pickers: the candidates of `mime` in their order.
  WidgetPtr choice(const ProjectPartStrings& s, const std::string& key, const std::string& label,
                   const char* mime, std::optional<DocumentVersionId>& chosen, bool clearsReport) {
    std::vector<material::DropdownMenuItem<std::string>> items;
    for (const ProjectDocumentVersion& version : candidates_)
      if (version.mimeType == mime)
        items.push_back({.value = version.versionId.value(),
                         .label = version.safeFileName + " · " + std::string(s.text("cadVersion")) + " " +
                                  std::to_string(version.version)});
    // A report waiting to be saved belongs to the chosen DXF and STEP, so the choices stay fixed
    // until it is stored or discarded.
    const bool open = !loading_ && !comparing_ && !reportWrite_.pending();
    // The callback runs long after this call and writes through this address, so chosen must be a
    // field of the state, not a local.
    std::optional<DocumentVersionId>* slot = &chosen;
    std::function<void(const std::string&)> changed;
    if (open)
      changed = [this, slot, clearsReport](const std::string& id) {
        setState([this, slot, clearsReport, id] {
          *slot = DocumentVersionId::from(id);
          // With another DXF or STEP the old report would describe a different pair. Choosing a
          // report clears only the verdict, which belonged to the report made by the comparison.
          if (clearsReport) report_.reset();
          verdict_.reset();
        });
      };
    // A chosen id without a matching candidate is shown as the hint while the field keeps it, so
    // the choice appears once a later page brings that version.
    return kit::ui::keyed<material::DropdownButton<std::string>>(
        kit::ui::Key("cad-" + key),
        material::DropdownOptions<std::string>{
            .items = std::move(items),
            .value = known(chosen, mime) ? std::optional(chosen->value()) : std::nullopt,
            .onChanged = std::move(changed),
            .hint = std::string(s.text("cadChoose")),
            .decoration = material::InputDecoration{.labelText = label},
            .semanticsIdentifier = "cad-" + key});
  }

  // Watches the scope record and the comparator, so a change of either builds the dialog again.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    const ProjectPartStrings s = ProjectPartStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const bool pending = reportWrite_.pending();
    // Without a comparator only comparing is disabled; a report already among the documents can
    // still be chosen and attached.
    const bool comparatorBound = ref().watch(projectPartCadComparatorProvider) != nullptr;
    WidgetList content{make<kit::ui::Text>(t("cadDescription")), choice(s, "dxf", "DXF", kDxf, dxf_, true),
                       choice(s, "step", "STEP", kStep, step_, true),
                       choice(s, "report", t("cadReport"), kPdf, report_, false)};
    if (loading_ || comparing_)
      content.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("cad-progress")));
    if (loadErrorKey_) content.push_back(projects::errorLine(context, t(*loadErrorKey_), "cad-load-error"));
    // One button serves two cases: after an error it repeats the failed page, otherwise it fetches
    // the next. It disappears when there is neither an error nor a cursor.
    if (loadErrorKey_ || cursor_)
      content.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("cad-more"),
              loadErrorKey_ ? projects::projectText(context, "retry") : t("cadMore"),
              material::ButtonOptions{.onPressed = projects::enabledIf(!loading_ && !comparing_,
                                                                       [this] { kit::spawn(load()); })}),
          kit::ui::Alignment::centerLeft()));
    // Stays empty during a comparison and while a report is pending, for the same reason as the
    // pickers.
    std::function<void(std::optional<bool>)> toggle;
    if (!comparing_ && !pending)
      toggle = [this](std::optional<bool> on) {
        setState([this, on] {
          // A checkbox value of null counts as unticked and selects all layers.
          layers_ = on.value_or(false) ? ProjectCadLayers::geometry : ProjectCadLayers::all;
          // The report was made for the other layer setting, so it goes together with its verdict.
          report_.reset();
          verdict_.reset();
        });
      };
    content.push_back(make<material::CheckboxListTile>(
        t("cadGeometry"), material::CheckboxOptions{.value = layers_ == ProjectCadLayers::geometry,
                                                    .onChanged = std::move(toggle),
                                                    .semanticsIdentifier = "cad-geometry"}));
    // While a report is pending, the same button sends it again instead of comparing. Both models
    // are still known then, since the pickers are fixed and candidates are not removed.
    content.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("cad-compare"), pending ? t("cadSaveRetry") : t("cadCompare"),
            material::ButtonOptions{.onPressed =
                                        projects::enabledIf(!comparing_ && comparatorBound &&
                                                                known(dxf_, kDxf) && known(step_, kStep),
                                                            [this] { kit::spawn(compare()); })}),
        kit::ui::Alignment::centerLeft()));
    if (pending && !comparing_)
      content.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key("cad-discard"), t("discardPending"),
                                   material::ButtonOptions{.onPressed = [this] { discardPending(); }}),
                               kit::ui::Alignment::centerLeft()));
    // Appears only after a comparison made in this dialog, because a preset review leaves verdict_
    // empty.
    if (verdict_)
      content.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("cad-verdict"), t("cadVerdict_" + std::string(cadVerdictName(*verdict_)))));
    if (compareErrorKey_)
      content.push_back(projects::errorLine(context, t(*compareErrorKey_), "cad-compare-error"));
    kit::ui::BuildContext* at = &context;
    // All three choices must be known, which also means the ids read in the attach callback have
    // values. A page still loading does not prevent attaching.
    const bool attachable =
        !comparing_ && !pending && known(dxf_, kDxf) && known(step_, kStep) && known(report_, kPdf);
    WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("cad-cancel"), projects::projectText(context, "cancel"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(!comparing_, [at] { material::Navigator::of(*at).pop(); })}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("cad-attach"), t("cadAttach"),
            material::ButtonOptions{.onPressed = projects::enabledIf(attachable, [this, at] {
                                      material::Navigator::of(*at).pop(
                                          kit::Json{{"dxfVersionId", dxf_->value()},
                                                    {"stepVersionId", step_->value()},
                                                    {"reportVersionId", report_->value()}});
                                    })})};
    // Popping is blocked during a comparison, in step with the disabled cancel button, so the
    // dialog stays open to receive the outcome.
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = t("cadTitle"),
            .content = projects::spacedColumn(std::move(content), 10),
            .actions = std::move(actions),
            .layout = {.width = 530, .maxHeightFactor = 0.9, .semanticsIdentifier = "part-cad"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = !comparing_});
  }

 private:
  // Versions of all three MIME types in one list, which only grows while the dialog is open.
  std::vector<ProjectDocumentVersion> candidates_;
  // Where the next page starts; empty before the first load and after the last page.
  std::optional<project_documents::ProjectDocumentId> cursor_;
  std::optional<std::string> loadErrorKey_;
  std::optional<std::string> compareErrorKey_;
  std::optional<DocumentVersionId> dxf_;
  std::optional<DocumentVersionId> step_;
  std::optional<DocumentVersionId> report_;
  // True from the start, so the first frame, built before load runs, already shows progress and
  // keeps the pickers closed.
  bool loading_ = true;
  bool comparing_ = false;
  ProjectCadLayers layers_ = ProjectCadLayers::all;
  std::optional<ProjectCadVerdict> verdict_;
  std::optional<ProjectCadVerdict> pendingVerdict_;
  // Pending from a finished comparison until its report is stored or discarded; in between it
  // decides what the compare button does.
  PendingWrite<ProjectDocument> reportWrite_;
  // Declared last and so destroyed first, which ends the weak references before the other members
  // go.
  kit::WeakFactory<CadDialogState> weak_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectPartCadDialog::createState() const {
  return std::make_unique<CadDialogState>();
}

}  // namespace talvaris::project_parts
