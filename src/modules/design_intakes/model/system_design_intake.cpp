// The intake readers and the wire values.
#include "src/modules/design_intakes/model/system_design_intake.h"

#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::design_intakes {
namespace {

// Reads backend rows into intakes and replies, and translates status and path from their wire
// texts. One table serves the status in both directions, while the path is only read. Most intake
// fields pass through keyOf, which picks one of two key spellings, and then through a row reader
// that gets the same context for its errors. Unknown status and path texts fall back to a default.
struct StatusWire {
  SystemDesignIntakeStatus value;
  std::string_view wire;
};
// A new status needs a row here as well as in kIntakeStatuses; without it, its wire text would
// read back as newItem.
constexpr std::array<StatusWire, 4> kStatusWires{
    {{SystemDesignIntakeStatus::newItem, "new"},
     {SystemDesignIntakeStatus::needsClarification, "needs_clarification"},
     {SystemDesignIntakeStatus::preparingOffer, "preparing_offer"},
     {SystemDesignIntakeStatus::closed, "closed"}}};

// The camelCase key when it holds a value, else the snake_case one.
std::string_view keyOf(const kit::Json& row, std::string_view camel, std::string_view snake,
                       std::string_view context) {
  // With teamSize null and team_size "6-20" this gives "team_size". When neither key holds a value
  // it also gives the snake_case one, so that is the key the reader then looks up.
  return rowValue(row, camel, context) != nullptr ? camel : snake;
}

std::string text(const kit::Json& row, std::string_view camel, std::string_view snake,
                 std::string_view context) {
  return rowText(row, keyOf(row, camel, snake, context), context);
}

// Goes through the same key choice as text(), but a value absent under both spellings gives an
// empty optional.
std::optional<std::string> optional(const kit::Json& row, std::string_view camel, std::string_view snake,
                                    std::string_view context) {
  return rowOptionalText(row, keyOf(row, camel, snake, context), context);
}

}  // namespace

std::string_view databaseValue(SystemDesignIntakeStatus status) {
  return wireOf(kStatusWires, status);
}

SystemDesignIntakeStatus intakeStatusOf(std::string_view wire) {
  // An unknown status does not fail the row, so an intake with a status this table lacks still
  // shows in the list, as a new one.
  return findWire(kStatusWires, wire).value_or(SystemDesignIntakeStatus::newItem);
}

SystemDesignIntakePath intakePathOf(std::string_view wire) {
  return wire == "individual" ? SystemDesignIntakePath::individual
                              : SystemDesignIntakePath::subscriptionMatch;
}

std::string SystemDesignIntake::displayName() const {
  if (companyName) {
    // The view points into companyName, hence the copy into a new string on return. A name of
    // blanks only trims to nothing and falls through to the contact name.
    const std::string_view trimmed = kit::text::trim(*companyName);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return contactName;
}

SystemDesignIntake readSystemDesignIntake(const kit::Json& row, std::string_view context) {
  // Called for its check alone: a row that is not an object is refused before any key is read.
  kit::json::asObject(row, context);
  SystemDesignIntake intake;
  intake.id = rowText(row, "id", context);
  // Path and status are read as raw wire text and then mapped. Like id and industry, they are
  // single words spelled alike in both styles, so they need no keyOf.
  intake.path = intakePathOf(kit::json::detail::wireText(row, "path", context));
  intake.status = intakeStatusOf(kit::json::detail::wireText(row, "status", context));
  intake.industry = rowText(row, "industry", context);
  intake.teamSize = text(row, "teamSize", "team_size", context);
  intake.importantProcesses = text(row, "importantProcesses", "important_processes", context);
  intake.organizeNeeds = text(row, "organizeNeeds", "organize_needs", context);
  intake.currentTools = optional(row, "currentTools", "current_tools", context);
  intake.missingFunctions = optional(row, "missingFunctions", "missing_functions", context);
  intake.budgetNote = optional(row, "budgetNote", "budget_note", context);
  intake.timelineNote = optional(row, "timelineNote", "timeline_note", context);
  intake.contactName = text(row, "contactName", "contact_name", context);
  intake.contactEmail = text(row, "contactEmail", "contact_email", context);
  intake.companyName = optional(row, "companyName", "company_name", context);
  intake.organizationId = optional(row, "organizationId", "organization_id", context);
  intake.availableModulesNote = optional(row, "availableModulesNote", "available_modules_note", context);
  intake.subscriptionGrowthNote =
      optional(row, "subscriptionGrowthNote", "subscription_growth_note", context);
  intake.individualScopeNote = optional(row, "individualScopeNote", "individual_scope_note", context);
  // The date has no helper of its own like text() or optional(), so the key is chosen right here.
  intake.createdAt = rowDateTime(row, keyOf(row, "createdAt", "created_at", context), context);
  return intake;
}

SystemDesignIntakeReply readSystemDesignIntakeReply(const kit::Json& row, std::string_view context) {
  kit::json::asObject(row, context);
  // Replies are read under camelCase keys only. The state stays plain text instead of becoming an
  // enumeration, so a state unknown here still reaches replyStateLook unchanged.
  return SystemDesignIntakeReply{.id = rowText(row, "id", context),
                                 .body = rowText(row, "body", context),
                                 .state = rowText(row, "state", context),
                                 .createdAt = rowDateTime(row, "createdAt", context)};
}

}  // namespace talvaris::design_intakes
