// The inventory of locally stored data.
#include "src/modules/platform_admin/logic/cookie_inventory.h"

namespace talvaris::platform_admin {
namespace {

// Holds a constant table of storage findings and translates its enum values into text keys. The
// table is handed out as a view, and a caller passes an item's category and detection to the two
// key functions.
constexpr CookieStorageItem kInventory[] = {
    {CookieStorageCategory::necessary, "signSession", "signSessionStored", CookieStorageDetection::verified},
    {CookieStorageCategory::analytics, "marketingAnalytics", "productSurfacesSearched",
     CookieStorageDetection::notDetected},
    {CookieStorageCategory::marketing, "advertisingTracking", "productSurfacesSearchedNo",
     CookieStorageDetection::notDetected},
};

}  // namespace

// The view points at static data, so it stays valid for the whole run and needs no copy.
std::span<const CookieStorageItem> cookieStorageInventory() {
  return kInventory;
}

// With no default branch a compiler can warn about a new enumerator that has no key; the last
// return serves values outside the enum.
const char* cookieStorageCategoryKey(CookieStorageCategory category) {
  switch (category) {
    case CookieStorageCategory::necessary:
      return "essential";
    case CookieStorageCategory::preferences:
      return "preferences";
    case CookieStorageCategory::analytics:
      return "analytics";
    case CookieStorageCategory::marketing:
      return "marketing";
  }
  return "essential";
}

const char* cookieStorageDetectionKey(CookieStorageDetection detection) {
  switch (detection) {
    case CookieStorageDetection::verified:
      return "detectedCode";
    case CookieStorageDetection::notDetected:
      return "notDetectedRepository";
    case CookieStorageDetection::needsVerification:
      return "verifiedCannotDetermined";
  }
  return "detectedCode";
}

}  // namespace talvaris::platform_admin
