// EmailChangeConfirmedPage: where the link of an e-mail-change mail lands. "Przejdź do logowania" closes
// the current session (a refusal of the backend does not hold it up) and opens the sign-in page.
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris {

class EmailChangeConfirmedPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris
