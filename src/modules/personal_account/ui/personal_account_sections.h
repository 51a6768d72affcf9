// The account sections of the settings page: PersonalAccountSettingsSection (first and last name),
// PersonalAccountSecuritySection (password and login e-mail) and PersonalAccountAppearanceSection (theme
// and interface language). A result that arrives after the person, the section's binding or the session
// changed is dropped without a message.
//
//   make<PersonalAccountSettingsSection>(user, "Moje konto");
//   make<PersonalAccountSecuritySection>(user);
#pragma once

#include <optional>
#include <string>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "src/core/app_user.h"
#include "src/identity/account_settings_repository.h"

namespace talvaris::personal_account {

// The validators' message keys (AccountScreensTexts), none when valid.
std::optional<std::string> personalRequiredNameProblem(const std::string& value);
std::optional<std::string> personalNewPasswordProblem(const std::string& value);
std::optional<std::string> personalRepeatedPasswordProblem(const std::string& value,
                                                           const std::string& password);
std::optional<std::string> personalNewEmailProblem(const std::string& value, const std::string& currentEmail);

class PersonalAccountSettingsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  PersonalAccountSettingsSection(AppUser user, std::string title)
      : user(std::move(user)), title(std::move(title)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const AppUser user;
  const std::string title;  // not shown
};

class PersonalAccountSecuritySection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PersonalAccountSecuritySection(AppUser user) : user(std::move(user)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const AppUser user;
};

class PersonalAccountAppearanceSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The frame's mode of the person's theme choice, and the binding of the signed-in frames to that choice
// (the composition root applies it).

}  // namespace talvaris::personal_account
