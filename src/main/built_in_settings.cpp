// The build's settings, given as CMake cache variables (TALVARIS_SUPABASE_URL, ...); empty by default.
#include "src/main/supabase_configuration.h"

#ifndef TALVARIS_SUPABASE_URL
// Gathers the values fixed at compile time into one BuiltInSettings object, read through
// builtInSettings(). Each macro gets its default only when the build has not defined it, so a
// value given by the build wins. Such a value must expand to a string literal, quotes included.
#define TALVARIS_SUPABASE_URL ""
#endif
#ifndef TALVARIS_SUPABASE_PUBLISHABLE_KEY
#define TALVARIS_SUPABASE_PUBLISHABLE_KEY ""
#endif
#ifndef TALVARIS_WEB_APP_HOST
#define TALVARIS_WEB_APP_HOST ""
#endif
#ifndef TALVARIS_CHECKOUT_HOST
#define TALVARIS_CHECKOUT_HOST "checkout.stripe.com"
#endif
#ifndef TALVARIS_ACCOUNTING_SERVICE_URL
#define TALVARIS_ACCOUNTING_SERVICE_URL "https://saldeo.brainshare.pl"
#endif
#ifndef TALVARIS_ACCOUNTING_SERVICE_TEST_URL
#define TALVARIS_ACCOUNTING_SERVICE_TEST_URL ""
#endif
#ifndef TALVARIS_SHEET_HELP_PATH
#define TALVARIS_SHEET_HELP_PATH ""
#endif
#ifndef TALVARIS_PUBLIC_SITE_URL
#define TALVARIS_PUBLIC_SITE_URL "https://talvaris.com"
#endif

namespace talvaris {

const BuiltInSettings& builtInSettings() {
  // Built on the first call and shared by all later ones, so the reference can be kept. The
  // designated initialisers must follow the order in which BuiltInSettings declares its members.
  static const BuiltInSettings settings{.supabaseUrl = TALVARIS_SUPABASE_URL,
                                        .supabasePublishableKey = TALVARIS_SUPABASE_PUBLISHABLE_KEY,
                                        .webAppHost = TALVARIS_WEB_APP_HOST,
                                        .publicSiteUrl = TALVARIS_PUBLIC_SITE_URL,
                                        .sheetHelpPath = TALVARIS_SHEET_HELP_PATH,
                                        .checkoutHost = TALVARIS_CHECKOUT_HOST,
                                        .accountingServiceUrl = TALVARIS_ACCOUNTING_SERVICE_URL,
                                        .accountingServiceTestUrl = TALVARIS_ACCOUNTING_SERVICE_TEST_URL};
  return settings;
}

}  // namespace talvaris
