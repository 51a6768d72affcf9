// The portal section's contact e-mail kept on the customer card: the card's rights and revision are read
// from the card store, and a save is the card command "relationship.update" at the revision the section read.
//
//   std::shared_ptr<const CustomerPortalContactStore> contacts = customerPortalContactStoreOver(card);
#pragma once

#include <memory>

#include "src/modules/customer_portal/logic/customer_portal_access.h"

namespace talvaris::customers {
class CustomerCardStore;
}  // namespace talvaris::customers

namespace talvaris::customer_portal {

std::shared_ptr<const CustomerPortalContactStore> customerPortalContactStoreOver(
    std::shared_ptr<customers::CustomerCardStore> card);

}  // namespace talvaris::customer_portal
