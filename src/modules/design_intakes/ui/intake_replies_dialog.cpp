// The intake replies dialog.
#include "src/modules/design_intakes/ui/intake_replies_dialog.h"

#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/design_intakes/logic/intake_views.h"
#include "src/modules/design_intakes/texts/design_intakes_texts.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::design_intakes {
namespace {

using namespace kit::ui::widget_names;

// Lets the operator write a reply to one intake, save it, and deliver the replies already stored.
// The build method draws from flags and optionals that the coroutines change inside setState.
// Saving and delivering both go through perform, which runs one action at a time and reads the
// history again afterwards. After their waits, perform and readHistory check current() before they
// touch the state, since the dialog may have closed or the session changed meanwhile.
constexpr int kReplyLimit = 4000;

class RepliesState final : public kit::ui::ConsumerState<IntakeRepliesDialog> {
 public:
  void initState() override {
    // Taken once, when the dialog opens; build and current() compare the running session with this
    // value.
    epoch_ = ref().read(sessionAuthEpochProvider);
    loadHistory();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const DesignIntakeTexts texts = DesignIntakeTexts::of(context);
    const std::string id = widget().intake.id;
    // An empty onPressed makes the button disabled, so close(false) still shows it but it does
    // nothing.
    const auto close = [this, &texts](bool enabled) {
      std::function<void()> pop;
      if (enabled) pop = [this] { material::Navigator::of(this->context()).pop(); };
      return kit::ui::keyed<material::TextButton>(
          Key("intake-replies-close"), texts.t("close"),
          material::ButtonOptions{.onPressed = std::move(pop),
                                  .semanticsIdentifier = "intake-replies-close"});
    };
    // Watching the epoch makes a new session rebuild the dialog into this reduced form. Its close
    // button is enabled whatever busy_ says, because an action cut off by the session change
    // leaves busy_ set.
    if (!watchSessionEpochIs(ref(), epoch_)) {
      return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
          .content = kit::ui::keyed<kit::ui::Text>(Key("intake-replies-session-changed"),
                                                   texts.t("intakesLoadFailed")),
          .actions = {close(true)}});
    }
    WidgetList children{
        make<kit::ui::Text>(texts.t("intakeReplyRecipient") + ": " + widget().intake.contactEmail),
        kit::ui::keyed<material::TextField>(
            Key("intake-reply-body"),
            material::TextFieldOptions{.controller = body_,
                                       .decoration = {.labelText = texts.t("intakeReplyBody")},
                                       .keyboardType = kit::ui::TextInputType::multiline,
                                       .textInputAction = material::TextInputAction::newline,
                                       .enabled = !busy_,
                                       .maxLines = 6,
                                       .minLines = 3,
                                       .maxLength = kReplyLimit,
                                       .onChanged = [this](const std::string&) { setState([] {}); },
                                       .semanticsIdentifier = "intake-reply-body"})};
    if (unconfirmed_)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("intake-reply-unconfirmed"), texts.t("intakeReplyUnconfirmed")));
    std::function<void()> save;
    // Blank text leaves save empty and the button disabled. The body field's onChanged calls
    // setState with nothing to change just so that this test runs again after an edit.
    if (!busy_ && !kit::text::trim(body_->text()).empty()) save = [this] { kit::spawn(this->save()); };
    children.push_back(kit::ui::keyed<material::FilledButton>(
        Key("intake-reply-save"), texts.t("intakeReplySave"),
        material::ButtonOptions{.onPressed = std::move(save), .semanticsIdentifier = "intake-reply-save"}));
    if (busy_) children.push_back(make<material::LinearProgressIndicator>());
    history(texts, children);
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = texts.t("intakeReplies"),
        .content = kit::ui::SizedBox::ofWidth(
            560, make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
                     kit::ui::withVerticalGaps(std::move(children), 8),
                     kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                          .mainAxisSize = kit::ui::MainAxisSize::min}))),
        .actions = {close(!busy_)},
        .maxWidth = 620});
  }

 private:
  // Appends one of three views: a progress bar while no answer is there, a retry button after a
  // failure, or the replies. The two early returns guarantee that replies_ holds a value when the
  // loop dereferences it.
  void history(const DesignIntakeTexts& texts, WidgetList& children) {
    if (!replies_ && !historyFailed_) {
      children.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("intake-replies-loading")));
      return;
    }
    if (historyFailed_) {
      std::function<void()> retry;
      // loadHistory clears the failure flag, so it runs inside setState to bring the progress bar
      // back at once.
      if (!busy_) retry = [this] { setState([this] { loadHistory(); }); };
      children.push_back(kit::ui::keyed<material::TextButton>(
          Key("intake-replies-retry"), texts.t("intakesRetry"),
          material::ButtonOptions{.onPressed = std::move(retry),
                                  .semanticsIdentifier = "intake-replies-retry"}));
      return;
    }
    for (const SystemDesignIntakeReply& reply : *replies_) {
      const ReplyStateLook look = replyStateLook(reply.state);
      children.push_back(make<material::Divider>());
      WidgetList entry{
          kit::ui::keyed<kit::ui::Text>(Key("intake-reply-day-" + reply.id), intakeDay(reply.createdAt)),
          make<kit::ui::Text>(reply.body),
          kit::ui::keyed<kit::ui::Text>(Key("intake-reply-state-" + reply.id), texts.t(look.textKey))};
      // A reply whose state offers no action has a null actionKey and gets no button.
      if (look.actionKey) {
        std::function<void()> deliver;
        if (!busy_) {
          // The id is copied into the callback because replies_, which owns this reply, is emptied
          // at each reload.
          deliver = [this, replyId = reply.id] {
            std::shared_ptr<SystemDesignIntakeStore> store = widget().store;
            // Passing false keeps the text in the editor: delivering an old reply must not clear
            // the one being written.
            kit::spawn(perform([store, replyId] { return store->deliverReply(replyId); }, false));
          };
        }
        const std::string key = "intake-reply-deliver-" + reply.id;
        entry.push_back(kit::ui::keyed<material::TextButton>(
            Key(key), texts.t(look.actionKey),
            material::ButtonOptions{.onPressed = std::move(deliver), .semanticsIdentifier = key}));
      }
      children.push_back(kit::ui::keyed<kit::ui::Column>(
          Key("intake-reply-" + reply.id), std::move(entry),
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min}));
    }
  }

  bool current() { return mounted() && sessionEpochIsCurrent(ref(), epoch_); }

  // Starts reading the history anew; an older read's answer is dropped.
  void loadHistory() {
    replies_.reset();
    historyFailed_ = false;
    // Each read carries its own number. If read 1 is still open when a finished save starts read
    // 2, loads_ is 2 and the answer to read 1 no longer matches.
    kit::spawn(readHistory(++loads_));
  }

  kit::Future<void> readHistory(int load) {
    // Keeps this state object alive across the wait, even if the dialog is closed meanwhile.
    auto self = retain();
    kit::Future<std::vector<SystemDesignIntakeReply>> reading =
        widget().store->listReplies(widget().intake.id);
    // Stays empty when the read throws. An intake without replies gives a present but empty
    // vector, which counts as success and draws no entries.
    std::optional<std::vector<SystemDesignIntakeReply>> read;
    try {
      read = co_await std::move(reading);
    } catch (...) {
    }
    if (!current() || load != loads_) co_return;
    setState([this, &read] {
      replies_ = std::move(read);
      historyFailed_ = !replies_;
    });
  }

  kit::Future<void> save() {
    const std::string body(kit::text::trim(body_->text()));
    if (body.empty()) co_return;
    // The same text keeps its request id; another text is another reply.
    if (draftText_ != body) {
      write_.drop();
      draftText_ = body;
    }
    std::shared_ptr<SystemDesignIntakeStore> store = widget().store;
    const std::string intakeId = widget().intake.id;
    // The action holds its own copies of the store, intake id and body, so a resend doesn't depend
    // on what the field contains by then.
    write_.prepare([store, intakeId, body](const std::string& requestId) {
      return [store, intakeId, requestId, body] { return store->saveReply(intakeId, requestId, body); };
    });
    std::function<kit::Future<void>()> send = [this] { return write_.send(); };
    co_await perform(std::move(send), true);
  }

  // Runs one store action and swallows its exception, turning it into the unconfirmed notice.
  // clearDraft is true for a save, which empties the editor on success, and false for a delivery.
  kit::Future<void> perform(std::function<kit::Future<void>()> action, bool clearDraft) {
    auto self = retain();
    // The buttons are disabled only from the next build, so a second call arriving before that is
    // stopped here.
    if (busy_ || !current()) co_return;
    setState([this] {
      busy_ = true;
      unconfirmed_ = false;
    });
    bool done = false;
    try {
      co_await action();
      done = true;
    } catch (...) {
    }
    // Returns without resetting busy_: the dialog is then either gone or reduced to its close
    // button.
    if (!current()) co_return;
    setState([this, done, clearDraft] {
      if (done && clearDraft) {
        body_->clear();
        // The text was stored, so its write is finished. Dropping it and draftText_ makes the same
        // words typed again a new reply.
        write_.drop();
        draftText_.reset();
      }
      if (!done) {
        unconfirmed_ = true;
        write_.settle(/*unconfirmed=*/true);
      }
      busy_ = false;
      // Read again after a failure as well, because an action whose answer was lost may still have
      // changed the stored replies.
      loadHistory();
    });
  }

  int epoch_ = 0;
  int loads_ = 0;
  // Empty while a read is open and after a failed one; historyFailed_ tells the two apart.
  std::optional<std::vector<SystemDesignIntakeReply>> replies_;
  bool historyFailed_ = false;
  std::shared_ptr<kit::ui::TextEditingController> body_ = std::make_shared<kit::ui::TextEditingController>();
  bool busy_ = false;
  bool unconfirmed_ = false;
  PendingWrite<void> write_;
  std::optional<std::string> draftText_;  // the text the kept request id belongs to
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> IntakeRepliesDialog::createState() const {
  return std::make_unique<RepliesState>();
}

kit::Future<std::optional<bool>> showIntakeReplies(kit::ui::BuildContext& context, SystemDesignIntake intake,
                                                   std::shared_ptr<SystemDesignIntakeStore> store) {
  WidgetPtr dialog = make<IntakeRepliesDialog>(std::move(intake), std::move(store));
  return material::showDialog<bool>(context, std::move(dialog),
                                    material::DialogOptions{.barrierDismissible = false});
}

}  // namespace talvaris::design_intakes
