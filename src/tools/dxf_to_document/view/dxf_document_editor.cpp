// The DXF-to-document editor.
#include "src/tools/dxf_to_document/view/dxf_document_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/crypto/uuid.h"
#include "kit/intl/number_format.h"
#include "kit/json/readers.h"
#include "kit/os/announced_file_reader.h"
#include "kit/os/file_picker.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"
#include "src/tools/dxf_to_document/dxf_text.h"
#include "src/tools/dxf_to_document/view/dxf_preview_canvas.h"
#include "src/tools/geometry/dxf_text.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/platform/sdk/view/tool_public_site.h"

namespace talvaris::dxf_to_document {

namespace {

using namespace screen_names;
using Controller = std::shared_ptr<kit::ui::TextEditingController>;

// A choice the dialog or the read refused: the screen shows "input_limit".
struct ChoiceRefused {
  // The value is a text key that ends up in message_ and is shown through t(). ChoiceRefused{}
  // keeps this default, while ChoiceRefused{"invalid_dxf"} replaces it for content that is no
  // whole text DXF.
  std::string code = "input_limit";
};

// Holds the fixed inputs of the editor; what changes while the user works lives in EditorState. A
// widget with another binding reaches that state through didUpdateWidget.
class DxfDocumentEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  DxfDocumentEditor(ToolInputBinding binding, std::string locale, std::string publicSiteUrl)
      : binding(std::move(binding)), locale(std::move(locale)), publicSiteUrl(std::move(publicSiteUrl)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
  const std::string publicSiteUrl;
};

// Holds the chosen file, the settings and the last adopted report, and draws the four steps from
// them. choose loads a file and submits "inspect"; the answer comes back in a later binding, where
// adopt matches it with pending_. The report opens steps 2 to 4, whose edits go through change and
// whose buttons call submit again. Whether a preview is current is decided by comparing option
// hashes, so an edit doesn't have to clear it.
class EditorState final : public kit::ui::ConsumerState<DxfDocumentEditor> {
 public:
  // The controllers are created here, because options() and the validity checks read their text
  // without a null check. The texts "1" and "10" pass those checks, so a fresh editor shows no
  // field errors.
  void initState() override {
    scale_ = std::make_shared<kit::ui::TextEditingController>();
    margin_ = std::make_shared<kit::ui::TextEditingController>();
    scale_->setText("1");
    margin_->setText("10");
    adopt();
  }
  // With another session fingerprint, the file and what was derived from it are cleared in one
  // setState, and no result is adopted in this update. Format, page size, orientation and the
  // scale and margin texts keep their values.
  void didUpdateWidget(const DxfDocumentEditor& old) override {
    if (old.binding.sessionFingerprint != widget().binding.sessionFingerprint) {
      setState([this] {
        // Raising the counter makes a choose() that still waits for the dialog or the read stop
        // being current, so its file doesn't enter the new session.
        ++generation_;
        source_.reset();
        report_.reset();
        preview_.reset();
        message_.reset();
        pending_.reset();
        previewHash_.reset();
        layers_.reset();
        unitOverride_.reset();
      });
      return;
    }
    adopt();
  }
  void dispose() override {
    scale_.reset();
    margin_.reset();
  }
  WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::string t(std::string_view key) const { return dxfText(key, widget().locale); }
  bool enabled() const { return widget().binding.enabled && !busy_; }
  // A missing report or a field that is no array reads as an empty array, so callers can test
  // size() and loop without looking at report_ first.
  Json issues() const {
    return report_ && (*report_)["issues"].isArray() ? (*report_)["issues"] : Json::array();
  }
  Json warnings() const {
    return report_ && (*report_)["warnings"].isArray() ? (*report_)["warnings"] : Json::array();
  }
  std::optional<std::string> detectedUnit() const {
    return report_ ? dxfUnitOfCode((*report_)["units"]["insunits"]) : std::nullopt;
  }
  // The user's choice wins over the file's own unit: with "mm" chosen for a drawing in inches the
  // result is "mm". An empty result means neither is known, which blocks export and the explicit
  // scale.
  std::optional<std::string> unit() const { return unitOverride_ ? unitOverride_ : detectedUnit(); }
  // Cuts "de-DE" or "de_DE" to "de". Without a separator find_first_of gives npos, and substr then
  // takes the whole string. Other languages become "en", so "fr" and "en" send the same option.
  std::string language() const {
    const std::string code = widget().locale.substr(0, widget().locale.find_first_of("-_"));
    return code == "pl" || code == "de" ? code : "en";
  }
  // These are the settings as sent in a request and as hashed for the preview check, so a setting
  // left out here could change without making the preview stale. A null for layers means the user
  // has picked nothing yet, which differs from an empty list. Unreadable number text counts as 0.
  Json options() const {
    Json layers;
    if (layers_) {
      kit::JsonArrayBuilder list;
      for (const std::string& name : *layers_) list.push(Json(name));
      layers = list.build();
    }
    return kit::JsonObjectBuilder()
        .set("layers", layers)
        .set("unitOverride", unitOverride_ ? Json(*unitOverride_) : Json())
        .set("format", format_)
        .set("pageSize", pageSize_)
        .set("orientation", orientation_)
        .set("margins", dxfNumber(margin_->text()))
        .set("scaleMode", scaleMode_)
        .set("scale", dxfNumber(scale_->text()))
        .set("allowPartial", allowPartial_)
        .set("locale", language())
        .build();
  }
  std::string optionHash() const { return toolInputHash(options()); }
  // Going from "A4" to "A3" makes the preview stale, and going back makes it current again, since
  // the hash decides and not the edit. The margin texts "10" and "10,0" both read as 10, so that
  // edit leaves the preview current.
  bool previewCurrent() const { return preview_ && previewHash_ && *previewHash_ == optionHash(); }
  // In "fit" mode the scale field isn't shown, so its text can't fail this check.
  bool scaleValid() const { return scaleMode_ != "explicit" || dxfNumber(scale_->text()) > 0; }
  // Both ends belong to the range: "5" and "40" pass, "4,9" doesn't. Unreadable text reads as 0
  // and so falls below it.
  bool marginValid() const {
    const double margin = dxfNumber(margin_->text());
    return margin >= 5 && margin <= 40;
  }
  // Export needs a preview that matches the settings, a known unit, and either no issues or the
  // user's consent to partial output. The button gets its handler from this answer; submit repeats
  // just the field checks.
  bool exportAllowed() const {
    return enabled() && report_ && previewCurrent() && unit() && (issues().size() == 0 || allowPartial_) &&
           dxfNumber(scale_->text()) > 0 && marginValid();
  }

  // Every settings change: the message goes and the host drops its result.
  template <class F>
  void change(F&& update) {
    // The update runs inside setState together with clearing the message, and the host is told
    // afterwards, so whatever it does in response meets the new settings.
    setState([this, update = std::forward<F>(update)] {
      update();
      message_.reset();
    });
    if (widget().binding.invalidateInput) widget().binding.invalidateInput();
  }

  // A new run of the binding: its report is taken over only when it answers the pending request for the
  // chosen source.
  void adopt() {
    const std::shared_ptr<const ToolRunResult>& result = widget().binding.result;
    // The binding can bring the same run again on a rebuild; comparing run ids takes each run up
    // once.
    if (!result || result->runId() == lastRunId_) return;
    // The id is stored before the checks below, so a run they turn down isn't looked at again.
    // That includes a run found before a file was chosen.
    lastRunId_ = result->runId();
    const Json& report = result->payload()["report"];
    if (!report.isObject() || !source_ || !pending_) return;
    const Json& request = (*pending_)["request"];
    // Both hashes have to fit. The source hash turns down a report on an earlier file, the input
    // hash a report on this file that answers a different input.
    if (report["sourceHash"] != Json(source_->sha256()) || report["inputHash"] != request["inputHash"])
      return;
    // The answer to an export isn't taken over, so the report and preview on screen stay those of
    // the last inspect or preview run.
    if (request["operation"] == Json("export")) return;
    const Json svg = result->payload()["previewSvgBase64"];
    const std::string hash = optionHash();
    const auto take = [this, report, svg, hash] {
      report_ = report;
      // A result without a preview string empties preview_, so the drawing on screen never comes
      // from an older run than the report.
      preview_ = svg.isString() ? std::optional<std::string>(std::string(svg.asString())) : std::nullopt;
      previewHash_ = hash;
    };
    if (mounted()) {
      setState(take);
    } else {
      take();
    }
  }

  // Sends one request for the chosen source with the present settings. "inspect" passes even while
  // a field shows an error, because it reads the drawing and fills the report that the later steps
  // need.
  void submit(const std::string& operation) {
    if (!source_) return;
    // Settings the fields refuse (their errors show) are never sent.
    if (operation != "inspect" && (!scaleValid() || !marginValid())) return;
    const Json input = makeDxfRunInput(operation, kit::uuidV4(), *source_, options());
    // pending_ is set before the host is called, so a result that arrives during that call is
    // already compared with this request and not with the one before.
    pending_ = input;
    if (widget().binding.run) widget().binding.run(input);
  }

  // Static and given a weak reference, because the state can be destroyed while the dialog or the
  // read is awaited, and a member coroutine would then resume on a dead object. An accepted file
  // replaces the source and starts "inspect", a refused one sets message_, and a cancelled dialog
  // leaves both as they were.
  static kit::Future<void> choose(kit::WeakRef<EditorState> weak) {
    EditorState* self = weak.get();
    if (self == nullptr) co_return;
    const int generation = ++self->generation_;
    // Taken before the first wait and compared after the last one, so a file picked under one
    // session isn't put into another.
    const std::optional<std::string> fingerprint = self->widget().binding.sessionFingerprint;
    self->setState([self] { self->busy_ = true; });
    std::shared_ptr<kit::FilePicker> picker;
    try {
      // A StateError from the provider counts as having no picker: no file is chosen and no
      // message appears.
      picker = self->ref().read(appFilePickerProvider);
    } catch (const kit::StateError&) {
      picker = nullptr;
    }
    // True while the state is alive and mounted and neither a later choose() nor a session change
    // has raised generation_. It is asked after both waits, and the read gets it too.
    const auto current = [weak, generation] {
      EditorState* s = weak.get();
      return s != nullptr && s->mounted() && s->generation_ == generation;
    };
    std::optional<DxfSource> chosen;
    std::optional<std::string> failed;
    try {
      std::optional<kit::PickedFile> file;
      if (picker) {
        kit::OpenFileOptions options{.filters = {{"DXF", {"dxf"}}}};
        file = co_await picker->pickFileToOpen(std::move(options));
      }
      if (file && current()) {
        // The announced size is checked before bytes are read, so an oversized file costs no
        // memory. An empty file is refused as well, while one of exactly kDxfFileLimit bytes
        // passes.
        if (file->size < 1 || file->size > static_cast<std::uint64_t>(kDxfFileLimit)) throw ChoiceRefused{};
        // The name is copied out first, because the next statement moves the file away.
        const std::string name = file->name;
        kit::PickedFileRead read = co_await kit::readAnnouncedFile(std::move(*file), current);
        // An abandoned read is neither a choice nor a failure, so it sets no message.
        if (!read.abandoned && current()) {
          // The bytes are measured again, since the size tested above was just the picker's
          // announcement. A read that brought no bytes is refused in the same way.
          if (!read.bytes || read.bytes->size() > static_cast<std::size_t>(kDxfFileLimit))
            throw ChoiceRefused{};
          // A file that is no whole text DXF is refused here, before the engine reads it.
          if (!geometry::isCompleteTextDxf(*read.bytes)) throw ChoiceRefused{"invalid_dxf"};
          // The id is new for each accepted pick, so choosing the same file twice gives two
          // sources with different ids.
          chosen.emplace(kit::uuidV4(), name, std::move(*read.bytes));
        }
      }
    } catch (const ChoiceRefused& refused) {
      failed = refused.code;
    } catch (...) {
      // Other exceptions from the dialog or the read also become a message here instead of leaving
      // the coroutine.
      failed = "input_limit";
    }
    if (!current()) co_return;
    // The pointer is fetched again after the waits, once current() has confirmed that the state is
    // still there.
    self = weak.get();
    if (failed) {
      self->setState([self, code = *failed] { self->message_ = code; });
    } else if (chosen && self->widget().binding.sessionFingerprint == fingerprint) {
      // pending_ goes together with the old report: while it is empty, adopt ignores a late answer
      // about the previous file. change also makes the host drop its result, so it has to run
      // before submit starts the new request and not after it.
      self->change([self, source = *chosen] {
        self->source_ = source;
        self->report_.reset();
        self->preview_.reset();
        self->previewHash_.reset();
        self->layers_.reset();
        self->pending_.reset();
      });
      self->submit("inspect");
    }
    // A choice that is still current ends here whether it was accepted, refused or cancelled, and
    // the controls open again if the binding allows it.
    self->setState([self] { self->busy_ = false; });
  }

  void open(const std::optional<std::string>& address) {
    // The link functions give no address when the site setting has no host; the click then does
    // nothing.
    if (!address) return;
    try {
      // Launcher and address are passed as parameters and not captured. Parameters are copied into
      // the coroutine's frame, while captures would die with the temporary lambda as soon as the
      // launch first waits. A missing launcher is skipped silently.
      if (std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider))
        kit::spawn([](std::shared_ptr<kit::UrlLauncher> l, std::string a) -> kit::Future<void> {
          (void)co_await l->launch(a);
        }(launcher, *address));
    } catch (const std::exception&) {
    }
  }

  WidgetPtr section(const std::string& key, WidgetList children, kit::ui::BuildContext& context);
  WidgetPtr select(const std::string& key, const std::string& value, const std::vector<std::string>& choices,
                   std::function<void(const std::string&)> update,
                   std::function<std::string(const std::string&)> label = {});
  WidgetList stepsBeforeExport(kit::ui::BuildContext& context);
  WidgetPtr stepExport(kit::ui::BuildContext& context);
  WidgetPtr previewColumn(kit::ui::BuildContext& context);

  std::optional<DxfSource> source_;
  std::optional<Json> report_;
  // The preview's SVG in Base64. It is kept after an edit, so the old drawing stays visible under
  // the stale notice.
  std::optional<std::string> preview_;
  // A text key and not the text itself, so a changed locale translates the message at the next
  // build.
  std::optional<std::string> message_;
  std::string lastRunId_;
  // The whole input of the last submit; adopt reads its "request" part to recognize the answer.
  std::optional<Json> pending_;
  std::optional<std::string> previewHash_;
  // Absent means the report's own selection applies; an empty list means no layer is chosen.
  std::optional<std::vector<std::string>> layers_;
  std::optional<std::string> unitOverride_;
  std::string pageSize_ = "A4", orientation_ = "landscape", format_ = "pdf", scaleMode_ = "fit";
  bool allowPartial_ = false, busy_ = false;
  int generation_ = 0;
  Controller scale_, margin_;
  kit::WeakFactory<EditorState> weak_{this};  // last member, so it dies first
};

std::unique_ptr<kit::ui::StateBase> DxfDocumentEditor::createState() const {
  return std::make_unique<EditorState>();
}

WidgetPtr gap(double height) {
  return make<kit::ui::SizedBox>(0, height);
}

// The key does two jobs: "step1" is the text key of the title and gives the card its key
// "dxf-step1". The children are moved into the new column, so the caller's list is used up.
WidgetPtr EditorState::section(const std::string& key, WidgetList children, kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle title = theme.textTheme.titleLarge;
  title.fontSize = 20;
  title.fontWeight = 600;
  WidgetList column{make<kit::ui::Text>(t(key), kit::ui::TextOptions{.style = title}), gap(14)};
  for (WidgetPtr& child : children) column.push_back(std::move(child));
  return keyed<material::Card>(
      Key("dxf-" + key),
      make<kit::ui::Column>(std::move(column),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}),
      material::CardOptions{.padding = kit::ui::EdgeInsets::all(18)});
}

// Builds a dropdown whose label and identifier come from the key. Without a label function each
// choice shows as it is written. The update runs inside change, so a pick also clears the message
// and makes the host drop its result; while the editor is disabled no handler is set.
WidgetPtr EditorState::select(const std::string& key, const std::string& value,
                              const std::vector<std::string>& choices,
                              std::function<void(const std::string&)> update,
                              std::function<std::string(const std::string&)> label) {
  material::DropdownOptions<std::string> options{.value = value,
                                                 .decoration = material::InputDecoration{.labelText = t(key)},
                                                 .semanticsIdentifier = "dxf-" + key};
  for (const std::string& choice : choices) options.items.push_back({choice, label ? label(choice) : choice});
  if (enabled()) {
    options.onChanged = [this, update = std::move(update)](const std::string& chosen) {
      change([update, chosen] { update(chosen); });
    };
  }
  // The value is part of the key, so going from "dxf-unit-auto" to "dxf-unit-mm" makes a new
  // dropdown that starts from the new value, rather than an updated one that could keep its old
  // selection.
  return keyed<material::DropdownButton<std::string>>(Key("dxf-" + key + "-" + value), std::move(options));
}

// Returns step 1 alone until there is a report, then steps 1 to 3. The code after the early return
// relies on it and reads report_ unchecked.
WidgetList EditorState::stepsBeforeExport(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle errorStyle = theme.textTheme.bodyMedium;
  errorStyle.color = theme.colorScheme.error;
  kit::ui::TextStyle bold = theme.textTheme.bodyMedium;
  bold.fontWeight = 700;
  WidgetList steps;

  material::ButtonOptions chooseOptions{
      .icon = make<kit::ui::Icon>("upload_file", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "dxf-choose"};
  // The handler holds a weak reference, as the choice can outlast the editor.
  if (enabled()) chooseOptions.onPressed = [this] { kit::spawn(choose(weak_.get())); };
  WidgetList first{make<kit::ui::Align>(
      keyed<material::OutlinedButton>(Key("dxf-choose"), t("choose"), std::move(chooseOptions)),
      kit::ui::Alignment::centerLeft())};
  if (source_) {
    first.push_back(gap(8));
    first.push_back(keyed<kit::ui::Text>(Key("dxf-source"), source_->name()));
  }
  first.push_back(gap(12));
  first.push_back(make<kit::ui::Text>(t("privacy")));
  first.push_back(gap(8));
  first.push_back(make<kit::ui::Text>(t("noAutoRepair")));
  steps.push_back(section("step1", std::move(first), context));
  if (!report_) return steps;

  // Step 2: unit and layers.
  WidgetList second;
  if (!unit()) {
    second.push_back(keyed<kit::ui::Text>(Key("dxf-unit-unknown"), t("unknown"),
                                          kit::ui::TextOptions{.style = errorStyle}));
    second.push_back(gap(8));
  }
  const std::optional<std::string> detected = detectedUnit();
  second.push_back(select(
      "unit", unitOverride_.value_or("auto"), {"auto", "mm", "cm", "m", "in", "ft"},
      [this](const std::string& v) {
        // "auto" is never stored: it clears the override, and value_or turns the empty override
        // back into "auto" for display. The file's unit then applies again.
        if (v == "auto") {
          unitOverride_.reset();
        } else {
          unitOverride_ = v;
        }
      },
      [this, detected](const std::string& v) {
        return v == "auto" ? t("detected") + ": " + detected.value_or("—") : v;
      }));
  if (unitOverride_) second.push_back(make<kit::ui::Text>(t("declared")));
  second.push_back(gap(12));
  const Json& layers = (*report_)["layers"];
  if (layers.isArray()) {
    for (const Json& layer : layers.elements()) {
      // The name is both the checkbox's key and what goes into the request, so an entry without a
      // string name gets no checkbox.
      if (!layer["name"].isString()) continue;
      const std::string name(layer["name"].asString());
      std::vector<std::string> marks;
      // Comparing with Json(true) reads a missing or non-boolean mark as not set. A layer that is
      // both off and frozen shows the two words joined by a middle dot.
      if (layer["off"] == Json(true)) marks.push_back(t("off"));
      if (layer["frozen"] == Json(true)) marks.push_back(t("frozen"));
      std::string subtitle;
      for (const std::string& m : marks) subtitle += (subtitle.empty() ? "" : " · ") + m;
      // As long as layers_ is absent, the ticks show the selection that the report itself made.
      const bool checked = layers_ ? std::find(layers_->begin(), layers_->end(), name) != layers_->end()
                                   : layer["selected"] == Json(true);
      material::CheckboxOptions box{.value = checked, .semanticsIdentifier = "dxf-layer-" + name};
      if (enabled()) {
        box.onChanged = [this, name](std::optional<bool> value) {
          change([this, name, value] {
            std::vector<std::string> list = layers_.value_or(std::vector<std::string>{});
            // The name is removed before it may be added, so the list holds it at most once.
            list.erase(std::remove(list.begin(), list.end(), name), list.end());
            if (value.value_or(false)) list.push_back(name);
            layers_ = list;
          });
        };
      }
      second.push_back(
          keyed<material::CheckboxListTile>(Key("dxf-layer-" + name), name, std::move(box), subtitle));
    }
  }
  material::ButtonOptions apply{.semanticsIdentifier = "dxf-apply-layers"};
  // Ticks alone don't change the report. This runs "inspect" again with the chosen layers and
  // unit, and its answer replaces the report along with its issues and warnings.
  if (enabled()) apply.onPressed = [this] { submit("inspect"); };
  second.push_back(make<kit::ui::Align>(
      keyed<material::OutlinedButton>(Key("dxf-apply-layers"), t("applyLayers"), std::move(apply)),
      kit::ui::Alignment::centerLeft()));
  const Json issueList = issues();
  if (issueList.size() > 0) {
    second.push_back(gap(12));
    second.push_back(make<kit::ui::Text>(t("issue"), kit::ui::TextOptions{.style = bold}));
    for (const Json& issue : issueList.elements()) {
      // Strings pass unchanged, whole numbers are written out and other values become empty text,
      // so an unexpected field leaves a gap in the row instead of failing. A count of 3 on layer
      // "0" ends the row with "× 3 · 0".
      const auto text = [](const Json& v) {
        if (v.isString()) return std::string(v.asString());
        const std::optional<std::int64_t> number = kit::json::intIfWithin(v);
        return number ? std::to_string(*number) : std::string();
      };
      second.push_back(make<kit::ui::Text>(t(text(issue["code"])) + ": " + text(issue["type"]) + " × " +
                                           text(issue["count"]) + " · " + text(issue["layer"])));
    }
    material::CheckboxOptions partial{.value = allowPartial_, .semanticsIdentifier = "dxf-partial"};
    if (enabled()) {
      partial.onChanged = [this](std::optional<bool> value) {
        change([this, value] { allowPartial_ = value.value_or(false); });
      };
    }
    second.push_back(keyed<material::CheckboxListTile>(Key("dxf-partial"), t("partial"), std::move(partial)));
  }
  const Json warningList = warnings();
  if (warningList.size() > 0) {
    second.push_back(gap(12));
    second.push_back(make<kit::ui::Text>(t("warnings"), kit::ui::TextOptions{.style = bold}));
    for (const Json& warning : warningList.elements()) {
      second.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::only(0, 8, 0, 0),
          make<kit::ui::Text>(t(warning["code"].isString() ? warning["code"].asString() : ""))));
    }
  }
  steps.push_back(gap(12));
  steps.push_back(section("step2", std::move(second), context));

  // Step 3: page and scale.
  WidgetList third;
  third.push_back(select(
      "format", format_, {"pdf", "svg"}, [this](const std::string& v) { format_ = v; },
      [](const std::string& v) { return v == "pdf" ? std::string("PDF") : std::string("SVG"); }));
  third.push_back(gap(12));
  third.push_back(select("page", pageSize_, {"A4", "A3"}, [this](const std::string& v) { pageSize_ = v; }));
  third.push_back(gap(12));
  third.push_back(select(
      "orientation", orientation_, {"landscape", "portrait"},
      [this](const std::string& v) { orientation_ = v; }, [this](const std::string& v) { return t(v); }));
  third.push_back(gap(10));
  for (const std::string mode : {"fit", "explicit"}) {
    material::RadioOptions<std::string> radio{.groupValue = scaleMode_,
                                              .semanticsIdentifier = "dxf-scale-" + mode};
    // A drawing in an unknown unit has no real size that a ratio could apply to, so "explicit"
    // stays closed until a unit is found or chosen. Fitting to the page needs none.
    if (enabled() && (mode == "fit" || unit())) {
      radio.onChanged = [this](const std::string& v) {
        // enabled() is asked again at the tap, since a file choice may have begun after this
        // button was built.
        if (enabled()) change([this, v] { scaleMode_ = v; });
      };
    }
    third.push_back(keyed<material::RadioListTile<std::string>>(Key("dxf-scale-" + mode), t(mode), mode,
                                                                std::move(radio)));
  }
  // The controller already holds the typed text, so the change carries an empty update. It is
  // still needed: it clears the message, makes the host drop its result and rebuilds the field
  // with its error shown or gone.
  const auto field = [this](const std::string& key, const std::string& label, const Controller& controller,
                            bool valid, const char* error) {
    return keyed<material::TextField>(
        Key(key), material::TextFieldOptions{
                      .controller = controller,
                      .decoration = material::InputDecoration{.labelText = t(label),
                                                              .errorText = valid ? std::nullopt
                                                                                 : std::optional(t(error))},
                      .keyboardType = kit::ui::TextInputType::decimal,
                      .enabled = enabled(),
                      .onChanged = [this](const std::string&) { change([] {}); },
                      .semanticsIdentifier = key});
  };
  if (scaleMode_ == "explicit")
    third.push_back(field("dxf-scale", "explicit", scale_, scaleValid(), "scaleInvalid"));
  third.push_back(make<kit::ui::Text>(t("scaleHelp")));
  third.push_back(gap(12));
  third.push_back(field("dxf-margin", "margin", margin_, marginValid(), "marginInvalid"));
  third.push_back(gap(14));
  material::ButtonOptions previewOptions{.semanticsIdentifier = "dxf-preview"};
  // Issues hold the preview back until partial output is accepted. The scale and margin limits
  // aren't tested here; submit checks them and sends nothing if one fails.
  if (enabled() && (issues().size() == 0 || allowPartial_))
    previewOptions.onPressed = [this] { submit("preview"); };
  third.push_back(make<kit::ui::Align>(
      keyed<material::FilledTonalButton>(Key("dxf-preview"), t("preview"), std::move(previewOptions)),
      kit::ui::Alignment::centerLeft()));
  steps.push_back(gap(12));
  steps.push_back(section("step3", std::move(third), context));
  return steps;
}

// Reads report_ unchecked, so it may be called only when a report is there; build does so in that
// branch alone.
WidgetPtr EditorState::stepExport(kit::ui::BuildContext& context) {
  WidgetList fourth;
  // The notice also shows before the first preview, because a missing preview isn't current
  // either. It tells the user why the export button is closed.
  if (!previewCurrent()) fourth.push_back(keyed<kit::ui::Text>(Key("dxf-stale-step4"), t("previewStale")));
  const Json& denominator = (*report_)["scale"]["denominator"];
  if (denominator.isNumber()) {
    // Seven significant digits in the language's figures: "50.00000", "0,7220217".
    const double value = denominator.asDouble();
    // Counts the digits before the decimal point: 50 has a logarithm of about 1.7, which gives 2,
    // and 0.7220217 gives 0. Zero is set to 1 by hand, as its logarithm is minus infinity and
    // can't become an int.
    const int whole = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // The decimals fill up to seven digits: 5 for 50, and 8 for 0.05, whose leading zeros don't
    // count. A value of eight or more whole digits would give a negative number and gets no
    // decimals.
    const int fraction = std::clamp(7 - whole, 0, 15);
    fourth.push_back(keyed<kit::ui::Text>(
        Key("dxf-actual-scale"),
        t("actualScale") + ": 1 : " +
            kit::intl::formatDecimal(
                value, language(),
                {.minFractionDigits = fraction, .maxFractionDigits = fraction, .grouping = false})));
  }
  material::ButtonOptions exportOptions{
      .icon = make<kit::ui::Icon>("picture_as_pdf", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "dxf-export"};
  if (exportAllowed()) exportOptions.onPressed = [this] { submit("export"); };
  std::string formatName = format_;
  // toupper is undefined for negative values other than EOF, so the character goes through
  // unsigned char first.
  for (char& c : formatName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  fourth.push_back(
      make<kit::ui::Align>(keyed<material::FilledButton>(Key("dxf-export"), t("generate") + " " + formatName,
                                                         std::move(exportOptions)),
                           kit::ui::Alignment::centerLeft()));
  return section("step4", std::move(fourth), context);
}

WidgetPtr EditorState::previewColumn(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList column{
      make<kit::ui::Text>(t("previewTitle"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
      make<kit::ui::Text>(t("previewHint"))};
  // Unlike the notice in step 4, this one needs a drawing to refer to, so it stays away before the
  // first preview.
  if (preview_ && !previewCurrent())
    column.push_back(keyed<kit::ui::Text>(Key("dxf-stale-preview"), t("previewStale")));
  // The warning needs both the consent and remaining issues; consent left ticked for a drawing
  // without issues changes nothing in the output.
  if (allowPartial_ && issues().size() > 0) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.fontWeight = 700;
    style.color = theme.colorScheme.error;
    column.push_back(make<kit::ui::Text>(t("partialTitle"), kit::ui::TextOptions{.style = style}));
  }
  column.push_back(gap(12));
  column.push_back(makeDxfPreviewCanvas(preview_, widget().locale));
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

// Puts the links and the message on top and the steps below. The links are built from the site
// address on each build, so a changed setting or locale takes effect at the next one.
WidgetPtr EditorState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList page;
  const std::string site = toolPublicSiteUrl(context, widget().publicSiteUrl);
  material::ButtonOptions help{
      .onPressed = [this, guide = dxfGuideUri(site, widget().locale)] { open(guide); },
      .icon = make<kit::ui::Icon>("help", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "dxf-help"};
  material::ButtonOptions related{
      .onPressed = [this, tools = dxfToolsUri(site, widget().locale)] { open(tools); },
      .semanticsIdentifier = "dxf-related"};
  page.push_back(make<kit::ui::Wrap>(
      WidgetList{keyed<material::TextButton>(Key("dxf-help"), t("help"), std::move(help)),
                 keyed<material::TextButton>(Key("dxf-related"), t("related"), std::move(related))},
      kit::ui::WrapOptions{.spacing = 12}));
  if (message_) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    page.push_back(
        keyed<kit::ui::Text>(Key("dxf-message"), t(*message_), kit::ui::TextOptions{.style = style}));
  }
  if (!report_) {
    // Without a report this gives step 1 alone, so there is no preview to place and no width to
    // consider.
    for (WidgetPtr& step : stepsBeforeExport(context)) page.push_back(std::move(step));
  } else {
    page.push_back(make<kit::ui::LayoutBuilder>(
        [this](kit::ui::BuildContext& inner, const kit::ui::BoxConstraints& c) -> WidgetPtr {
          WidgetList steps = stepsBeforeExport(inner);
          steps.push_back(gap(12));
          // From 900 on, the steps and the preview share the row 5 to 6 beside a gap of 20: at
          // exactly 900 that is 400 and 480. Below that there is one column, with the preview
          // ahead of the export step so that it is seen first.
          if (c.maxWidth >= 900) {
            steps.push_back(stepExport(inner));
            return keyed<kit::ui::Row>(
                Key("dxf-wide"),
                WidgetList{
                    make<kit::ui::Expanded>(
                        make<kit::ui::Column>(
                            std::move(steps),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}),
                        5),
                    make<kit::ui::SizedBox>(20, 0), make<kit::ui::Expanded>(previewColumn(inner), 6)},
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
          }
          steps.push_back(previewColumn(inner));
          steps.push_back(gap(12));
          steps.push_back(stepExport(inner));
          return keyed<kit::ui::Column>(
              Key("dxf-narrow"), std::move(steps),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
        }));
  }
  return make<kit::ui::Column>(
      std::move(page), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace

// Reads a decimal number with a point or a comma and gives 0 for whatever it can't read. The
// callers need no separate error, because a scale has to be above 0 and a margin at least 5. "1,5"
// gives 1.5, while "1,234.5" becomes "1.234.5", stops at the second point and gives 0.
double dxfNumber(const std::string& text) {
  std::string number = text;
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  double value = 0;
  const char* begin = number.data();
  const char* end = number.data() + number.size();
  // from_chars doesn't accept a leading plus sign, so it is skipped here and "+2" reads as 2.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The whole text has to be used up, so "5 mm" gives 0 and not 5. from_chars also accepts "inf"
  // and "nan", which the last test turns down, and "1e999" fails as out of range.
  if (error != std::errc() || stop != end || number.empty() || !std::isfinite(value)) return 0;
  return value;
}

// Binding and locale are copied into the widget, so the caller's objects needn't outlive this
// call.
std::shared_ptr<const kit::ui::Widget> makeDxfDocumentEditor(const ToolInputBinding& binding,
                                                             const std::string& locale,
                                                             std::string publicSiteUrl) {
  return make<DxfDocumentEditor>(binding, locale, std::move(publicSiteUrl));
}

}  // namespace talvaris::dxf_to_document
