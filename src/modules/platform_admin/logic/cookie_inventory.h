// What the application stores on the user's device, in which consent category and how sure that
// finding is: a fixed table, shown by the privacy and cookies pane. Every text is a WorkspaceTexts key.
//
//   for (const CookieStorageItem& item : cookieStorageInventory()) label(item.category);
#pragma once

#include <span>

namespace talvaris::platform_admin {

enum class CookieStorageCategory { necessary, preferences, analytics, marketing };
enum class CookieStorageDetection { verified, notDetected, needsVerification };

struct CookieStorageItem {
  CookieStorageCategory category;
  const char* name;         // a text key
  const char* description;  // a text key
  CookieStorageDetection detection;
};

std::span<const CookieStorageItem> cookieStorageInventory();
const char* cookieStorageCategoryKey(CookieStorageCategory category);
const char* cookieStorageDetectionKey(CookieStorageDetection detection);

}  // namespace talvaris::platform_admin
