// What the intake screens compute without drawing: the section's filter, the day a row shows, the
// review's submission text, the replies' state texts and actions, and the offer request card's checks and
// draft.
//
//   std::vector<SystemDesignIntake> shown = filterIntakes(all, SystemDesignIntakeStatus::newItem, " ANNA ");
//   intakeDay(intake.createdAt);                      // "05.03.2025", local time
//   replyStateLook("sending").actionKey;              // "intakeReplyRetry"
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/modules/design_intakes/model/system_design_intake.h"
#include "src/modules/design_intakes/texts/design_intakes_texts.h"

namespace talvaris::design_intakes {

// In the backend's order: no status filter or the intake's status, and a search text (trimmed,
// lower-cased) that is empty or found in the lower-cased display name, contact e-mail or industry.
bool intakePasses(const SystemDesignIntake& intake, std::optional<SystemDesignIntakeStatus> status,
                  std::string_view search);
std::vector<SystemDesignIntake> filterIntakes(const std::vector<SystemDesignIntake>& intakes,
                                              std::optional<SystemDesignIntakeStatus> status,
                                              std::string_view search);

// The local day as dd.MM.yyyy.
std::string intakeDay(const kit::DateTime& time);

// The text keys of a status and a path ("statusnew", "pathindividual").
std::string statusTextKey(SystemDesignIntakeStatus status);
std::string pathTextKey(SystemDesignIntakePath path);

// The review's submission: label and value lines, the long fields, and the closing sentence.
std::string intakeSubmissionText(const SystemDesignIntake& intake, const DesignIntakeTexts& texts);

// How the replies dialog shows a delivery state: its text and the action it offers (none for most).
struct ReplyStateLook {
  const char* textKey;
  const char* actionKey;  // nullptr: no action
};
ReplyStateLook replyStateLook(std::string_view state);

// --- the individual offer request card ---

inline constexpr std::array<const char*, 5> kTeamSizes{"1-5", "6-20", "21-50", "51-200", "200+"};

// The nine questionnaire fields, in the card's order.
enum class RequestField {
  industry,
  importantProcesses,
  organizeNeeds,
  contactName,
  contactEmail,
  currentTools,
  missingFunctions,
  budgetNote,
  timelineNote
};
inline constexpr std::array<RequestField, 9> kRequestFields{
    RequestField::industry,         RequestField::importantProcesses, RequestField::organizeNeeds,
    RequestField::contactName,      RequestField::contactEmail,       RequestField::currentTools,
    RequestField::missingFunctions, RequestField::budgetNote,         RequestField::timelineNote};
// The field's key: its label's text key and its semantics name ("industry", "contactEmail", ...).
const char* requestFieldKey(RequestField field);
bool requestFieldRequired(RequestField field);

// ^[^@\s]+@[^@\s]+\.[^@\s]+$
bool isContactEmail(std::string_view text);

// The fields, by kRequestFields order, as typed.
using RequestTexts = std::array<std::string, 9>;
// Whether a field's text passes: the required ones not blank once trimmed, the e-mail an address.
bool requestFieldValid(RequestField field, const std::string& text);
bool requestValid(const RequestTexts& texts, const std::optional<std::string>& teamSize);

// The draft of the individual path: the trimmed texts (optional ones as empty texts), the team size, the
// organization and the request id.
SystemDesignIntakeDraft individualRequestDraft(const RequestTexts& texts, const std::string& teamSize,
                                               const std::string& organizationId,
                                               const std::string& requestId);

}  // namespace talvaris::design_intakes
