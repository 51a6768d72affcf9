// SheetHistoryPanel: the designer's card of the signed-in person's kept sheet parts ("My plates"), over the
// host's "sheet_history" service only. It keeps the next delivery's result when its box was on at the
// start of that delivery (once per run, never a preview), keeps the current result on request with a retry
// under the same request id, lists kept results page by page, downloads their files through the host's
// export and opens a kept part as a copy. One call at a time; every call is limited to 45 s, and an
// answer counts only while it is the latest call of the same session.
//
//   make<SheetHistoryPanel>(binding, "pl", onOpen, onRetainChanged, retainInputHash);
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::sheet_metal {

inline constexpr std::chrono::seconds kSheetHistoryCallLimit{45};

class SheetHistoryPanel final : public kit::ui::StatefulWidget {
 public:
  SheetHistoryPanel(ToolInputBinding binding, std::string locale,
                    std::function<void(const kit::Json&)> onOpen, std::function<void(bool)> onRetainChanged,
                    std::optional<std::string> retainInputHash)
      : binding(std::move(binding)),
        locale(std::move(locale)),
        onOpen(std::move(onOpen)),
        onRetainChanged(std::move(onRetainChanged)),
        retainInputHash(std::move(retainInputHash)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;

  const ToolInputBinding binding;
  const std::string locale;
  // A kept part's specification, validated, to open as a copy.
  const std::function<void(const kit::Json&)> onOpen;
  // Whether the next delivery's result goes into the history.
  const std::function<void(bool)> onRetainChanged;
  // The input hash of the specification last delivered with the box on; none otherwise.
  const std::optional<std::string> retainInputHash;
};

class SheetHistoryPanelState final : public kit::ui::State<SheetHistoryPanel> {
 public:
  bool signedIn() const { return signedIn_; }
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool retainInHistory() const { return retainInHistory_; }
  const std::vector<kit::Json>& items() const { return items_; }
  const std::optional<std::string>& nextCursor() const { return nextCursor_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& notice() const { return notice_; }
  const std::optional<std::string>& retainRequestId() const { return retainRequestId_; }

  void setRetainInHistory(bool on);
  // Keeps the current result (its run tried under a new request id unless it is the one tried last).
  void retainCurrent();
  // The last keep again with its request id.
  void retryRetain();
  void list(bool more);
  void download(const kit::Json& item, const kit::Json& artifact);
  void open(const kit::Json& item);

 protected:
  void initState() override;
  void didUpdateWidget(const SheetHistoryPanel& old) override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::shared_ptr<ToolExternalServicePort> port() const;
  std::string t(std::string_view key) const;
  // The one way the panel calls the service: `answered` gets the answer, or none without a service or
  // for a stale answer; `failed` gets a time-out, a failure or a cancellation. Neither runs once the panel
  // is gone or the session moved on.
  void invoke(kit::Json request, std::function<void(std::optional<kit::Json>)> answered,
              std::function<void()> failed);
  void status();
  void maybeRetain();
  void keep();
  void resetAll();

  bool signedIn_ = false;
  bool retainInHistory_ = false;
  bool busy_ = false;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::optional<std::string> notice_;
  std::optional<std::string> nextCursor_;
  std::vector<kit::Json> items_;
  kit::RequestClock<> clock_;
  std::shared_ptr<ToolCancellationToken> token_;
  std::optional<std::string> savedRunId_;
  std::optional<std::string> savedResultId_;
  std::optional<std::string> retainRunId_;
  std::optional<std::string> retainRequestId_;
  std::vector<kit::Future<kit::Json>> calls_;  // kept until answered, so their answers arrive
};

}  // namespace talvaris::sheet_metal
