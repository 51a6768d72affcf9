// The SubscriptionPaymentTexts rows and lookups.
#include "src/modules/platform_admin/texts/subscription_payment_texts.h"

namespace talvaris::platform_admin {

// Gives the shared definition file the class, the rows file and the table function it needs, then
// includes it once.
#define TALVARIS_KEYED_TEXTS SubscriptionPaymentTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_admin/texts/subscription_payment_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE subscriptionPaymentTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::platform_admin
