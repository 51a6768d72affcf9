// The preflight's input form.
#include "src/tools/dxf_step_preflight/view/preflight_form.h"

#include <charconv>
#include <map>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/os/announced_file_reader.h"
#include "kit/os/file_picker.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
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
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/preflight_text.h"
#include "src/tools/geometry/dxf_text.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::dxf_step_preflight {

namespace {

using namespace screen_names;
using Controller = std::shared_ptr<kit::ui::TextEditingController>;

// The form collects two files, the comparison options and the user's consent, and hands them as
// one input to the binding's run callback. Its state keeps the values, and build() turns them into
// options JSON on every rebuild, checks it and only then arms the submit button. Edits pass
// through change(), which also tells the binding that an earlier input no longer holds. Picking a
// file is asynchronous, so a generation number decides whether a late result may still touch the
// form.
class PreflightForm final : public kit::ui::ConsumerStatefulWidget {
 public:
  PreflightForm(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

// A file the picker's stream could not give as reported; its code is the message shown.
struct PickRefused {
  std::string code;
};

// Holds everything the user has entered. Work that outlasts a call remembers generation_ at its
// start and gives up its result when the number has moved on since.
class PreflightFormState final : public kit::ui::ConsumerState<PreflightForm> {
 public:
  void initState() override {
    // The controllers have to exist before reset(), which writes the starting texts through them.
    for (Controller* c : {&tolerance_, &offsetX_, &offsetY_, &layers_})
      *c = std::make_shared<kit::ui::TextEditingController>();
    reset();
  }
  void didUpdateWidget(const PreflightForm& old) override {
    // Only another session fingerprint clears the form. A rebuild with, say, a changed enabled
    // flag keeps the files and entries.
    if (old.binding.sessionFingerprint != widget().binding.sessionFingerprint) setState([this] { reset(); });
  }
  void dispose() override {
    // Releases this state's share of each controller. options() and reset() read through these
    // pointers and must not run afterwards.
    for (Controller* c : {&tolerance_, &offsetX_, &offsetY_, &layers_}) c->reset();
  }
  WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  // The session's starting values; a pick or submit still running no longer touches the form.
  void reset() {
    // A pick begun under generation 4 finds 5 when it resumes and returns without storing its
    // file.
    ++generation_;
    sources_.clear();
    tolerance_->setText("0.05");
    offsetX_->setText("0");
    offsetY_->setText("0");
    layers_->setText("");
    // The empty unit stands for the unit declared in the DXF, the first choice in the drop-down.
    // Rotation is text because select() works on strings; options() converts it.
    plane_ = "xy", unit_ = "", alignment_ = "origin", rotation_ = "0";
    message_.reset();
    // The flags are cleared here because an overtaken pick or submit no longer does it; otherwise
    // the form would stay locked after a session change.
    consent_ = picking_ = submitting_ = false;
  }
  bool enabled() const { return widget().binding.enabled && !picking_ && !submitting_; }

  // Reads the fields as they stand, without judging them. A number that cannot be parsed becomes
  // null, so validPreflightOptions() sees the gap instead of a silent default.
  Json options() const {
    kit::JsonArrayBuilder layers;
    const std::string text = layers_->text();
    std::size_t start = 0;
    // The bound is inclusive so that text after the last line break is read too. With "0\n\nCUT"
    // the passes start at 0, 2 and 3, the blank line is skipped, and start becomes 7, past the
    // size of 6. Empty text takes one pass and gives an empty list.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      const std::string_view line = kit::text::trim(std::string_view(text).substr(start, end - start));
      if (!line.empty()) layers.push(Json(line));
      start = end + 1;
    }
    const auto number = [](const Controller& c) {
      const std::optional<double> value = preflightDecimal(c->text());
      return value ? Json(*value) : Json(nullptr);
    };
    // rotation_ only ever holds 0, 90, 180 or 270, from reset() or the drop-down, so the
    // conversion to an integer cannot throw.
    return kit::JsonObjectBuilder()
        .set("assumed_dxf_unit", unit_)
        .set("dxf_layers", layers.build())
        .set("step_plane", plane_)
        .set("alignment", alignment_)
        .set("rotation_deg", std::stoi(rotation_))
        .set("offset_x_mm", number(offsetX_))
        .set("offset_y_mm", number(offsetY_))
        .set("tolerance_mm", number(tolerance_))
        .build();
  }

  // The path for every edit that alters what would be sent. The fields are updated first and the
  // binding is told afterwards; the callback may be unset.
  template <class F>
  void change(F&& update) {
    setState(std::forward<F>(update));
    if (widget().binding.invalidateInput) widget().binding.invalidateInput();
  }

  // Shows the code's text and withdraws the consent. A file of the same kind picked earlier stays
  // in sources_, so a failed replacement does not lose it.
  void rejectFile(const std::string& code) {
    change([this, code] {
      message_ = code;
      consent_ = false;
    });
  }

  // Static and given a weak reference, because the form can be destroyed while the picker is open.
  // The parameters are taken by value so that they live in the coroutine and not with the caller.
  static kit::Future<void> pick(kit::WeakRef<PreflightFormState> weak, std::string kind) {
    PreflightFormState* self = weak.get();
    if (self == nullptr) co_return;
    // Starting a pick makes any older one outdated. Unlike reset(), it leaves the files already
    // chosen in place.
    const int generation = ++self->generation_;
    self->setState([self] { self->picking_ = true; });
    // Read before the first suspension, while the state is known to exist; the shared pointer then
    // keeps the picker alive during the wait.
    std::shared_ptr<kit::FilePicker> picker = self->ref().read(appFilePickerProvider);
    // Resolves the weak reference afresh at each call, so it may be asked after any suspension,
    // even when the state is gone. The chunk reader gets it too and can abandon a read nobody
    // wants.
    const auto current = [weak, generation] {
      PreflightFormState* s = weak.get();
      return s != nullptr && s->mounted() && s->generation_ == generation;
    };
    // The outcome is collected in these two and applied after the try block. If both stay empty,
    // the user cancelled or there is no picker, and the form only unlocks again.
    std::optional<std::string> refused;
    std::optional<PreflightSource> source;
    try {
      std::optional<kit::PickedFile> file;
      if (picker) {
        std::vector<std::string> extensions;
        for (const PreflightKind& k : preflightKinds()) {
          if (k.key == kind) extensions.assign(k.extensions.begin(), k.extensions.end());
        }
        kit::OpenFileOptions open{.filters = {{kind == "dxf" ? "DXF" : "STEP", extensions}}};
        file = co_await picker->pickFileToOpen(std::move(open));
      }
      if (file && current()) {
        // The reported size is checked before any byte is read. An empty file is refused, and one
        // of exactly the limit is accepted.
        if (file->size < 1 || file->size > static_cast<std::uint64_t>(kPreflightFileLimit))
          throw PickRefused{"fileLimit"};
        if (!file->openRead) throw PickRefused{"read"};
        // Copied now, since the next statement moves the file away.
        const std::string name = file->name;
        kit::PickedFileChunks read = co_await kit::readAnnouncedFileChunks(std::move(*file), current);
        if (!read.abandoned && current()) {
          // Missing chunks count as a read error only when the read was not abandoned; an
          // abandoned one ends without a message.
          if (!read.chunks) throw PickRefused{"read"};
          PreflightSource picked(name, std::move(read.chunks));
          if (std::optional<std::string> issue = picked.issue(kind)) throw PickRefused{*issue};
          // A DXF that cannot be read is refused before it is sent and charged for.
          if (kind == "dxf" && !geometry::isCompleteTextDxf(picked.bytes())) throw PickRefused{"dxf_invalid"};
          // Reached only after every check has passed, so a refused file never gets into sources_.
          source.emplace(std::move(picked));
        }
      }
    } catch (const PickRefused& failure) {
      refused = failure.code;
    } catch (...) {
      // Any other exception becomes the general read message, which keeps it from leaving the
      // spawned coroutine.
      refused = "read";
    }
    // An outdated pick must not clear picking_ either, because the flag may by now belong to a
    // newer pick.
    if (!current()) co_return;
    // The pointer from before the wait may be stale, so it is fetched again; current() has just
    // shown that the state exists.
    self = weak.get();
    if (refused) {
      self->rejectFile(*refused);
    } else if (source) {
      // The new file replaces one of the same kind and leaves the other kind alone. Consent was
      // given for the earlier pair of files and has to be given again.
      self->change([self, kind, s = *source] {
        self->sources_.insert_or_assign(kind, s);
        self->consent_ = false;
        self->message_.reset();
      });
    }
    // Runs after success, refusal and cancel alike, so the controls come back in each case.
    self->setState([self] { self->picking_ = false; });
  }

  // Takes the options that build() has already validated and does not validate them again.
  void submit(const Json& options) {
    // Repeats the button's conditions, as the state may have changed since the button was built.
    // It also guarantees that both at() calls below find their file.
    if (!enabled() || !consent_ || sources_.count("dxf") == 0 || sources_.count("step") == 0) return;
    // The number is only noted, not raised. If a reset happens during run(), done() sees the
    // difference and leaves the new session's flag alone.
    const int generation = generation_;
    setState([this] { submitting_ = true; });
    const Json input = makePreflightInput(sources_.at("dxf"), options, sources_.at("step"));
    const auto done = [this, generation] {
      if (mounted() && generation_ == generation) setState([this] { submitting_ = false; });
    };
    try {
      if (widget().binding.run) widget().binding.run(input);
    } catch (...) {
      // Unlocks the form before the exception goes on to the caller; without this a failing
      // callback would leave every control disabled.
      done();
      throw;
    }
    done();
  }

  WidgetPtr select(const std::string& label, const std::string& value,
                   const std::vector<std::pair<std::string, std::string>>& choices,
                   std::function<void(const std::string&)> update);
  WidgetPtr number(const std::string& label, const Controller& controller, const char* helper = nullptr);
  WidgetPtr sourceRow(const std::string& kind);
  std::string t(std::string_view key) const { return preflightText(key, widget().locale); }

  // Keyed by "dxf" or "step", with at most one file for each.
  std::map<std::string, PreflightSource> sources_;
  Controller tolerance_, offsetX_, offsetY_, layers_;
  std::string plane_, unit_, alignment_, rotation_;
  // A text key rather than finished text; build() translates it, so it follows a change of
  // language.
  std::optional<std::string> message_;
  bool consent_ = false, picking_ = false, submitting_ = false;
  int generation_ = 0;
  kit::WeakFactory<PreflightFormState> weak_{this};  // last member, so it dies first
};

std::unique_ptr<kit::ui::StateBase> PreflightForm::createState() const {
  return std::make_unique<PreflightFormState>();
}

WidgetPtr PreflightFormState::select(const std::string& label, const std::string& value,
                                     const std::vector<std::pair<std::string, std::string>>& choices,
                                     std::function<void(const std::string&)> update) {
  material::DropdownOptions<std::string> options{
      .value = value,
      .decoration = material::InputDecoration{.labelText = t(label)},
      .semanticsIdentifier = "preflight-" + label};
  for (const auto& [choice, shown] : choices) options.items.push_back({choice, shown});
  if (enabled()) {
    // The choice is applied inside change(), so callers of select() pass a plain assignment and
    // the rebuild and invalidation follow by themselves. Without this callback the drop-down is
    // inactive.
    options.onChanged = [this, update = std::move(update)](const std::string& chosen) {
      change([update, chosen] { update(chosen); });
    };
  }
  // The value is part of the key: going from xy to xz, or back through reset(), gives another key
  // and so a newly built drop-down that shows the current value.
  return keyed<material::DropdownButton<std::string>>(Key("preflight-" + label + "-" + value),
                                                      std::move(options));
}

WidgetPtr PreflightFormState::number(const std::string& label, const Controller& controller,
                                     const char* helper) {
  // The controller already holds the typed text, so the update is empty; change() is still needed
  // to validate the options again and to invalidate the earlier input.
  material::TextFieldOptions options{
      .controller = controller,
      .decoration = material::InputDecoration{.labelText = t(label), .helperText = helper ? t(helper) : ""},
      .keyboardType = kit::ui::TextInputType::decimal,
      .enabled = enabled(),
      .onChanged = [this](const std::string&) { change([] {}); },
      .semanticsIdentifier = "preflight-" + label,
  };
  return keyed<material::TextField>(Key(label), std::move(options));
}

WidgetPtr PreflightFormState::sourceRow(const std::string& kind) {
  material::ButtonOptions options{
      .icon = make<kit::ui::Icon>("upload_file", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "pick-" + kind};
  // The weak reference lets the spawned pick outlast this state. While the form is disabled there
  // is no callback, so a second pick cannot start from here.
  if (enabled()) options.onPressed = [this, kind] { kit::spawn(pick(weak_.get(), kind)); };
  WidgetList row{keyed<material::OutlinedButton>(
      Key("pick-" + kind), t(kind == "dxf" ? "dxfFile" : "stepFile"), std::move(options))};
  const auto found = sources_.find(kind);
  if (found != sources_.end())
    row.push_back(keyed<kit::ui::Text>(Key("picked-" + kind), found->second.name()));
  return make<kit::ui::Wrap>(
      std::move(row),
      kit::ui::WrapOptions{
          .spacing = 12, .runSpacing = 4, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
}

WidgetPtr PreflightFormState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle errorStyle = theme.textTheme.bodyMedium;
  errorStyle.color = theme.colorScheme.error;
  const auto text = [](const std::string& value, kit::ui::TextStyle style) {
    return make<kit::ui::Text>(value, kit::ui::TextOptions{.style = style});
  };
  const auto gap = [](double h) { return make<kit::ui::SizedBox>(0, h); };
  // Taken once per build, used for the validity check and captured by the submit button, so the
  // options sent are exactly those that were checked.
  const Json current = options();
  const bool valid = validPreflightOptions(current);

  WidgetList column{text(t("files"), theme.textTheme.titleSmall),
                    gap(4),
                    text(t("fileInfo"), theme.textTheme.bodyMedium),
                    gap(12),
                    sourceRow("dxf"),
                    gap(8),
                    sourceRow("step")};
  if (message_) {
    column.push_back(gap(8));
    column.push_back(keyed<kit::ui::Text>(Key("preflight-message"), t(*message_),
                                          kit::ui::TextOptions{.style = errorStyle}));
  }
  column.push_back(gap(20));
  column.push_back(text(t("settings"), theme.textTheme.titleSmall));
  column.push_back(gap(4));
  column.push_back(text(t("prediction"), theme.textTheme.bodyMedium));
  column.push_back(gap(12));
  column.push_back(select("plane", plane_, {{"xy", "XY"}, {"xz", "XZ"}, {"yz", "YZ"}},
                          [this](const std::string& v) { plane_ = v; }));
  column.push_back(gap(12));
  column.push_back(number("tolerance", tolerance_, "toleranceLimit"));
  column.push_back(gap(8));
  // One layer name per line, hence the newline action on the keyboard. Leaving the field blank
  // sends an empty layer list.
  material::TextFieldOptions layers{
      .controller = layers_,
      .decoration =
          material::InputDecoration{
              .labelText = t("layers"), .helperText = t("layersHelp"), .counterText = ""},
      .keyboardType = kit::ui::TextInputType::multiline,
      .textInputAction = material::TextInputAction::newline,
      .enabled = enabled(),
      .maxLines = 4,
      .minLines = 2,
      .maxLength = 5120,
      .onChanged = [this](const std::string&) { change([] {}); },
      .semanticsIdentifier = "dxf-layers",
  };
  // The settings inside count even while the tile is closed, because their values live in the
  // form's state. maintainState keeps the fields themselves in place when it is folded.
  column.push_back(keyed<material::ExpansionTile>(
      Key("preflight-advanced"), t("advanced"),
      WidgetList{
          select("unit", unit_, {{"", t("declared")}, {"mm", "mm"}, {"cm", "cm"}, {"m", "m"}, {"in", "in"}},
                 [this](const std::string& v) { unit_ = v; }),
          gap(12), keyed<material::TextField>(Key("dxf-layers"), std::move(layers)), gap(12),
          select("alignment", alignment_, {{"origin", t("origin")}, {"center", t("center")}},
                 [this](const std::string& v) { alignment_ = v; }),
          gap(12),
          select("rotation", rotation_, {{"0", "0°"}, {"90", "90°"}, {"180", "180°"}, {"270", "270°"}},
                 [this](const std::string& v) { rotation_ = v; }),
          gap(12), number("offsetX", offsetX_), gap(12), number("offsetY", offsetY_), gap(8)},
      material::ExpansionTileOptions{.maintainState = true, .semanticsIdentifier = "preflight-advanced"}));
  // Shown as soon as an entry makes the options invalid, for example an empty tolerance, and
  // separate from message_, which reports refused files.
  if (!valid) {
    column.push_back(keyed<kit::ui::Text>(Key("preflight-options-error"), t("options"),
                                          kit::ui::TextOptions{.style = errorStyle}));
  }
  column.push_back(gap(8));
  material::CheckboxOptions consent{.value = consent_, .semanticsIdentifier = "preflight-consent"};
  if (enabled()) {
    consent.onChanged = [this](std::optional<bool> value) {
      // A checkbox value may be absent, which counts as no consent.
      change([this, value] { consent_ = value.value_or(false); });
    };
  }
  column.push_back(keyed<kit::ui::Row>(
      Key("preflight-consent"),
      WidgetList{keyed<material::Checkbox>(Key("preflight-consent-box"), std::move(consent)),
                 make<kit::ui::SizedBox>(8, 0),
                 make<kit::ui::Flexible>(text(t("consentLabel"), theme.textTheme.bodyMedium))}));
  column.push_back(gap(12));
  material::ButtonOptions submit{
      .icon = make<kit::ui::Icon>("compare_arrows", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "preflight-submit"};
  if (enabled() && consent_ && valid && sources_.count("dxf") == 1 && sources_.count("step") == 1) {
    // The explicit this is needed because the local variable submit hides the method of the same
    // name.
    submit.onPressed = [this, current] { this->submit(current); };
  }
  column.push_back(make<kit::ui::Align>(
      keyed<material::FilledButton>(Key("preflight-submit"), t("submit"), std::move(submit)),
      kit::ui::Alignment::centerLeft()));
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace

// Accepts a decimal comma or point: "0,05" gives 0.05 and " +1.5 " gives 1.5. Grouped digits fail,
// since "1.000,5" turns into "1.000.5" and parsing stops at the second point. The range is left to
// the options check.
std::optional<double> preflightDecimal(std::string_view text) {
  std::string number(kit::text::trim(text));
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  if (number.empty()) return std::nullopt;
  double value = 0;
  const char* begin = number.data();
  // std::from_chars does not take a leading plus, so it is stepped over.
  if (*begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, number.data() + number.size(), value);
  // The whole text has to be used up; "5mm" parses as 5 but stops at the first m and is refused.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::shared_ptr<const kit::ui::Widget> makePreflightForm(const ToolInputBinding& binding,
                                                         const std::string& locale) {
  return make<PreflightForm>(binding, locale);
}

}  // namespace talvaris::dxf_step_preflight
