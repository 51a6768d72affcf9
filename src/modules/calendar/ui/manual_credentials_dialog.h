// The credentials dialog of a manual provider: one field per credential of the kind (secrets hidden, the
// private JWK at most 2700 characters), Autenti's environment, "verify" only with every field filled. It
// answers the trimmed texts in field order (Autenti's environment last) and clears its fields as it goes.
//
//   std::optional<ManualCredentials> typed = co_await showDialog<ManualCredentials>(context, dialog,
//   options);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/ui/widget.h"
#include "src/modules/calendar/data/manual_provider_client.h"

namespace talvaris::calendar {

using ManualCredentials = std::vector<std::pair<std::string, std::string>>;

struct ManualCredentialField {
  const char* key;
  bool hidden;
  int maxLength;  // 0: none
};

// The kind's fields in the order they are shown and sent.
const std::vector<ManualCredentialField>& manualCredentialFields(ManualProviderKind kind);

class ManualCredentialsDialog final : public kit::ui::StatefulWidget {
 public:
  explicit ManualCredentialsDialog(ManualProviderKind kind) : kind(kind) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ManualProviderKind kind;
};

}  // namespace talvaris::calendar
