// The system-design intake as the operator reads it, its replies, the two enumerations with their wire
// values, and the draft an organization submits. Readers are strict: a required key missing, a value of
// another kind or a date that does not parse is a kit::FormatError naming the key.
//
//   SystemDesignIntake intake = readSystemDesignIntake(row, "intakes[0]");
//   intake.displayName();            // the trimmed company name, else the contact name
//   wireOf(SystemDesignIntakeStatus::preparingOffer);  // "preparing_offer"
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/time/date_time.h"

namespace talvaris::design_intakes {

enum class SystemDesignIntakeStatus { newItem, needsClarification, preparingOffer, closed };
enum class SystemDesignIntakePath { subscriptionMatch, individual };

// Every status in its order.
inline constexpr std::array<SystemDesignIntakeStatus, 4> kIntakeStatuses{
    SystemDesignIntakeStatus::newItem, SystemDesignIntakeStatus::needsClarification,
    SystemDesignIntakeStatus::preparingOffer, SystemDesignIntakeStatus::closed};

// "new", "needs_clarification", "preparing_offer", "closed".
std::string_view databaseValue(SystemDesignIntakeStatus status);
// A known wire value, else newItem.
SystemDesignIntakeStatus intakeStatusOf(std::string_view wire);
// "individual" is individual; any other text is subscriptionMatch.
SystemDesignIntakePath intakePathOf(std::string_view wire);

struct SystemDesignIntake {
  std::string id;
  SystemDesignIntakePath path = SystemDesignIntakePath::subscriptionMatch;
  SystemDesignIntakeStatus status = SystemDesignIntakeStatus::newItem;
  std::string industry;
  std::string teamSize;
  std::string importantProcesses;
  std::string organizeNeeds;
  std::optional<std::string> currentTools;
  std::optional<std::string> missingFunctions;
  std::optional<std::string> budgetNote;
  std::optional<std::string> timelineNote;
  std::string contactName;
  std::string contactEmail;
  std::optional<std::string> companyName;
  std::optional<std::string> organizationId;
  std::optional<std::string> availableModulesNote;
  std::optional<std::string> subscriptionGrowthNote;
  std::optional<std::string> individualScopeNote;
  kit::DateTime createdAt;

  // The trimmed company name when it is not blank, else the contact name.
  std::string displayName() const;
};

struct SystemDesignIntakeReply {
  std::string id;
  std::string body;
  std::string state;  // as sent: "pending", "sending", "provider_accepted", "failed", "unclaimed", ...
  kit::DateTime createdAt;
};

struct SystemDesignIntakeDraft {
  SystemDesignIntakePath path = SystemDesignIntakePath::individual;  // not sent
  std::string industry;
  std::string teamSize;
  std::string importantProcesses;
  std::string organizeNeeds;
  std::optional<std::string> currentTools;
  std::optional<std::string> missingFunctions;
  std::optional<std::string> budgetNote;
  std::optional<std::string> timelineNote;
  std::string contactName;
  std::string contactEmail;
  std::string organizationId;
  std::string requestId;

  friend bool operator==(const SystemDesignIntakeDraft&, const SystemDesignIntakeDraft&) = default;
};

// One intake row: each key read as camelCase, else (absent or null) as snake_case.
SystemDesignIntake readSystemDesignIntake(const kit::Json& row, std::string_view context);
// One reply row: "id", "body", "state" and "createdAt", all required.
SystemDesignIntakeReply readSystemDesignIntakeReply(const kit::Json& row, std::string_view context);

}  // namespace talvaris::design_intakes
