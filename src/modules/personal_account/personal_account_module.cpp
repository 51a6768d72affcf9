// The personal account's entry.
#include "src/modules/personal_account/personal_account_module.h"

#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/modules/personal_account/ui/personal_account_home_page.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris::personal_account {

ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "personal_account",
      .rootOverrides =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{personalAccountSurfaceProvider.overrideWithValue(
                PersonalAccountSurfaceBuilder([] { return kit::ui::make<PersonalAccountHomePage>(); }))};
          },
      .texts = {{.file = "src/modules/personal_account/texts/account_screens_keyed_texts.inc",
                 .rows = accountScreensKeyedTextTable(),
                 .sentenceKeys = AccountScreensTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::personal_account
