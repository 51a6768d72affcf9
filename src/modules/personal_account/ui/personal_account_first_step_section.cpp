// The first-step section: an invitation from pasted material, the collaborations to come, the tools.
#include "src/modules/personal_account/ui/personal_account_first_step_section.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/text_input_formatter.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/invitations/invitation_material.h"
#include "src/invitations/invitation_strings.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Builds the section as a column of three cards and checks the pasted invitation before handing it
// on. The button and the keyboard's submit action both lead to open(), which parses the field's
// text and then either calls the owner's callback or stores a message key. Storing the key
// triggers a rebuild, and build() turns it into the error under the field. The tools card has no
// state of its own and passes its callback straight to the button.
WidgetPtr stepCard(BuildContext& context, const std::string& title, WidgetList body) {
  TextStyle style = Theme::of(context).textTheme.titleMedium;
  style.fontWeight = 700;
  WidgetList children{make<Text>(title, TextOptions{.style = style})};
  // A gap goes before each child, including the first, so a body of two gives title, gap, child,
  // gap, child.
  for (WidgetPtr& child : body) {
    children.push_back(SizedBox::ofHeight(10));
    children.push_back(std::move(child));
  }
  return make<shared::controls::AppCard>(make<Column>(
      std::move(children),
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}));
}

class FirstStepState final : public State<PersonalAccountFirstStepSection> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    // Captures strings by reference, so it must stay within this build() call; the handlers below
    // capture this instead.
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    std::optional<std::string> error;
    // The text is looked up on each build from the stored key, so it follows the strings of the
    // current context.
    if (message_) error = std::string(InvitationStrings::of(context).text(*message_));
    const PersonalAccountFirstStepOptions& options = widget().options;
    // The formatter cuts the input at kInvitationInputMaxLength, so a paste of 3000 characters
    // leaves 2048. Without a callback the button gets an empty handler, but the field's
    // onSubmitted still calls open().
    WidgetPtr invitation = stepCard(
        context, text("yourInvitations"),
        {make<Text>(text("openInvitationYourEmail")),
         keyed<TextField>(
             Key("invitation-token-field"),
             TextFieldOptions{.controller = input_,
                              .decoration = {.labelText = text("linkCodeMessage"), .errorText = error},
                              .keyboardType = TextInputType::url,
                              .inputFormatters = {formatters::lengthLimit(kInvitationInputMaxLength)},
                              .onSubmitted = [this](const std::string&) { open(); }}),
         make<Align>(
             keyed<OutlinedButton>(Key("open-invitation"), text("openInvitation"),
                                   ButtonOptions{.onPressed = options.onOpenInvitation
                                                                  ? std::function<void()>([this] { open(); })
                                                                  : std::function<void()>()}),
             Alignment::centerLeft())});
    WidgetPtr collaborations =
        stepCard(context, text("collaborationsComing"), {make<Text>(text("collaborationBetween"))});
    WidgetPtr tools = stepCard(
        context, text("talvarisTools"),
        {make<Text>(text("toolsCatalogIndependent")),
         make<Align>(
             keyed<OutlinedButton>(Key("open-talvaris-tools"), text("openTools"),
                                   ButtonOptions{.onPressed = options.onOpenTools,
                                                 .icon = make<Icon>("build", IconOptions{.size = 18})}),
             Alignment::centerLeft())});
    return make<Column>(
        WidgetList{std::move(invitation), SizedBox::ofHeight(16), std::move(collaborations),
                   SizedBox::ofHeight(16), std::move(tools)},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

 private:
  void open() {
    const auto& callback = widget().options.onOpenInvitation;
    // Needed even though the button is disabled without a callback, because submitting the field
    // also arrives here; calling an empty std::function would throw.
    if (!callback) return;
    const InvitationMaterialParse parsed = parseInvitationPersonInput(input_->text());
    // An empty field is a valid request to open with no material. A result of kind material counts
    // only if it really carries a value; otherwise it falls through to the message below.
    if (parsed.kind == InvitationMaterialKind::empty ||
        (parsed.kind == InvitationMaterialKind::material && parsed.material)) {
      // Clears the message left by an earlier rejected input, so it does not stay beside one that
      // was accepted.
      setState([&] { message_.reset(); });
      // The callback runs last, and nothing in this method touches the state after it returns.
      callback(parsed.kind == InvitationMaterialKind::empty ? std::nullopt : parsed.material);
      return;
    }
    // The callback is not called for rejected input; the typed text stays in the controller for
    // correction.
    setState([&] { message_ = invitationMaterialValidationKey(parsed.kind); });
  }

  // Shared with the text field, which writes what open() reads. It belongs to the state, so the
  // input survives rebuilds.
  std::shared_ptr<TextEditingController> input_ = std::make_shared<TextEditingController>();
  // A view does not own its characters, so the key assigned here must outlive this state.
  std::optional<std::string_view> message_;  // the InvitationStrings key of the input's message
};

}  // namespace

std::unique_ptr<StateBase> PersonalAccountFirstStepSection::createState() const {
  return std::make_unique<FirstStepState>();
}

}  // namespace talvaris::personal_account
