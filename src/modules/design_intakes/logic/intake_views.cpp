// The intake screens' computations.
#include "src/modules/design_intakes/logic/intake_views.h"

#include <cstdio>

#include "kit/text/case_mapping.h"
#include "kit/text/regex.h"
#include "kit/text/trim.h"

namespace talvaris::design_intakes {
namespace {

// Turns intakes into the texts and keys the operator's screens show, and the typed offer request
// into a draft. Filtering sends each row through intakePasses. Request checks run from
// requestValid through requestFieldValid to isContactEmail; individualRequestDraft does not repeat
// them, so its caller has to check first. The functions mostly return text keys for the caller to
// look up, while intakeSubmissionText resolves its keys itself.
std::string lower(std::string_view text) {
  return kit::text::toLower(text);
}

}  // namespace

bool intakePasses(const SystemDesignIntake& intake, std::optional<SystemDesignIntakeStatus> status,
                  std::string_view search) {
  // Deciding on the status first spares the lower-casing of three texts for rows that are out
  // anyway.
  if (status && intake.status != *status) return false;
  // " ANNA " becomes "anna"; a search of blanks only becomes empty and lets the row through.
  const std::string needle = lower(kit::text::trim(search));
  if (needle.empty()) return true;
  // The texts are searched one by one, so a needle cannot match across the end of one and the
  // start of the next. The contact name takes part only when displayName() falls back to it.
  for (const std::string& haystack : {intake.displayName(), intake.contactEmail, intake.industry})
    if (lower(haystack).find(needle) != std::string::npos) return true;
  return false;
}

std::vector<SystemDesignIntake> filterIntakes(const std::vector<SystemDesignIntake>& intakes,
                                              std::optional<SystemDesignIntakeStatus> status,
                                              std::string_view search) {
  std::vector<SystemDesignIntake> shown;
  // Matching rows are copied in their incoming order, so the result does not depend on the source
  // list staying alive.
  for (const SystemDesignIntake& intake : intakes)
    if (intakePasses(intake, status, search)) shown.push_back(intake);
  return shown;
}

std::string intakeDay(const kit::DateTime& time) {
  // The conversion must precede reading the parts: 23:30 UTC on 5 March is already 06.03 in a zone
  // one hour ahead.
  const kit::DateTime local = time.toLocal();
  // A four-digit year needs 10 characters and the terminator, 11 of the 16; snprintf would cut a
  // longer text instead of writing past the end.
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.day(), local.month(), local.year());
  return text;
}

std::string statusTextKey(SystemDesignIntakeStatus status) {
  // The key is built from the wire value, so needsClarification gives "statusneeds_clarification".
  // Changing a wire value therefore also changes the key the text table must hold.
  return "status" + std::string(databaseValue(status));
}

std::string pathTextKey(SystemDesignIntakePath path) {
  return path == SystemDesignIntakePath::individual ? "pathindividual" : "pathsubscriptionMatch";
}

std::string intakeSubmissionText(const SystemDesignIntake& intake, const DesignIntakeTexts& texts) {
  const auto line = [&texts](const char* key, const std::string& value) {
    return texts.t(key) + ": " + value + "\n";
  };
  // Unlike line, block adds no newline after the value; the calls below append the blank line. The
  // dash stands for a missing value only, so a present but empty text prints as empty.
  const auto block = [&texts](const char* key, const std::optional<std::string>& value) {
    return texts.t(key) + ":\n" + (value ? *value : std::string("—"));
  };
  std::string text;
  text += line("labelPath", texts.t(pathTextKey(intake.path)));
  text += line("labelCompany", intake.companyName ? *intake.companyName : texts.t("noCompanyName"));
  text += line("labelContact", intake.contactName);
  text += line("labelEmail", intake.contactEmail);
  text += line("labelIndustry", intake.industry);
  text += line("labelTeam", intake.teamSize);
  text += "\n";
  text += block("labelProcesses", intake.importantProcesses) + "\n\n";
  text += block("labelOrganize", intake.organizeNeeds) + "\n\n";
  text += block("labelTools", intake.currentTools) + "\n\n";
  text += block("labelMissing", intake.missingFunctions) + "\n\n";
  text += block("labelBudget", intake.budgetNote) + "\n\n";
  text += block("labelTimeline", intake.timelineNote) + "\n\n";
  text += texts.t("submissionNotOrder");
  return text;
}

ReplyStateLook replyStateLook(std::string_view state) {
  // States are compared as wire text, so one that is not listed here reaches the last return and
  // offers no action.
  if (state == "pending") return {"intakeReplyPending", "intakeReplySend"};
  if (state == "sending") return {"intakeReplySending", "intakeReplyRetry"};
  if (state == "provider_accepted") return {"intakeReplyAccepted", nullptr};
  if (state == "failed") return {"intakeReplyFailed", nullptr};
  return {"intakeReplyNeedsReview", nullptr};
}

const char* requestFieldKey(RequestField field) {
  // Without a default case, compilers can warn when a new enumerator has no key; the return after
  // the switch covers values outside the enumeration.
  switch (field) {
    case RequestField::industry:
      return "industry";
    case RequestField::importantProcesses:
      return "importantProcesses";
    case RequestField::organizeNeeds:
      return "organizeNeeds";
    case RequestField::contactName:
      return "contactName";
    case RequestField::contactEmail:
      return "contactEmail";
    case RequestField::currentTools:
      return "currentTools";
    case RequestField::missingFunctions:
      return "missingFunctions";
    case RequestField::budgetNote:
      return "budgetNote";
    case RequestField::timelineNote:
      return "timelineNote";
  }
  return "";
}

bool requestFieldRequired(RequestField field) {
  return field == RequestField::industry || field == RequestField::importantProcesses ||
         field == RequestField::organizeNeeds || field == RequestField::contactName ||
         field == RequestField::contactEmail;
}

bool isContactEmail(std::string_view text) {
  // Static, so the pattern is compiled once, on the first call. The anchors make search cover the
  // whole text, and surrounding spaces are refused, so callers trim first.
  static const kit::text::Regex address("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$");
  return address.search(text);
}

bool requestFieldValid(RequestField field, const std::string& text) {
  // A view into text, with no copy. The draft trims in the same way, so what is checked here is
  // what gets sent.
  const std::string_view trimmed = kit::text::trim(text);
  if (requestFieldRequired(field) && trimmed.empty()) return false;
  if (field == RequestField::contactEmail) return isContactEmail(trimmed);
  return true;
}

bool requestValid(const RequestTexts& texts, const std::optional<std::string>& teamSize) {
  bool valid = teamSize.has_value();
  // The index serves both arrays, so texts must follow the order of kRequestFields. An absent team
  // size already makes the result false, whatever the fields hold.
  for (std::size_t i = 0; i < kRequestFields.size(); ++i)
    valid = requestFieldValid(kRequestFields[i], texts[i]) && valid;
  return valid;
}

SystemDesignIntakeDraft individualRequestDraft(const RequestTexts& texts, const std::string& teamSize,
                                               const std::string& organizationId,
                                               const std::string& requestId) {
  const auto at = [&texts](RequestField field) {
    // Indexes by the enumerator's number, whereas requestValid goes by position in kRequestFields.
    // Both reach the same text only while the enumeration and that array keep one order;
    // contactEmail is 4 in both.
    return std::string(kit::text::trim(texts[static_cast<std::size_t>(field)]));
  };
  return SystemDesignIntakeDraft{.path = SystemDesignIntakePath::individual,
                                 .industry = at(RequestField::industry),
                                 .teamSize = teamSize,
                                 .importantProcesses = at(RequestField::importantProcesses),
                                 .organizeNeeds = at(RequestField::organizeNeeds),
                                 .currentTools = at(RequestField::currentTools),
                                 .missingFunctions = at(RequestField::missingFunctions),
                                 .budgetNote = at(RequestField::budgetNote),
                                 .timelineNote = at(RequestField::timelineNote),
                                 .contactName = at(RequestField::contactName),
                                 .contactEmail = at(RequestField::contactEmail),
                                 .organizationId = organizationId,
                                 .requestId = requestId};
}

}  // namespace talvaris::design_intakes
