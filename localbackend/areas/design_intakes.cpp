// System-design intakes: an organization's owner submits one (a request id replays its own submission
// once and is refused for another); the platform operator alone lists every intake, reviews one and
// writes replies to its contact (a request id replays its own reply), whose delivery moves a reply to
// "provider_accepted", or to "failed" for the demo address the mail provider refuses.
#include <algorithm>
#include <string>

#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Reached through the calls only.
constexpr const char* kIntakes = "system_design_intakes";
// Each reply points to its intake through intake_id; the contact address stays on the intake.
constexpr const char* kReplies = "system_design_intake_replies";
// The contact address whose mail the demo provider does not accept.
constexpr const char* kRefusedAddress = "zwrot@poczta-odrzucona.example";
// Counted in UTF-16 units. The refusal text in saveReply spells out 4000 itself, so change both
// together.
constexpr std::size_t kReplyLimit = 4000;

// A plausibility check, not a full address grammar: exactly one @ with something before it, no
// whitespace, and a dot inside the part after it.
bool isEmailAddress(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
    return false;
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
  const std::size_t dot = text.find('.', at + 2);
  return dot != std::string_view::npos && dot + 1 < text.size();
}

// A text of the payload; `required` ones must not be blank. Trimmed.
std::string payloadText(const Json& payload, const char* key, bool required) {
  const Json& value = payload[key];
  // An optional null becomes "", the same as a blank text, so both compare equal when a submission
  // is replayed.
  if (value.isNull() && !required) return "";
  if (!value.isString()) refuse("22023", std::string(key) + " must be text");
  std::string text(kit::text::trim(value.asString()));
  // Tested after the trim, so a text of spaces alone counts as missing.
  if (required && text.empty()) refuse("22023", std::string(key) + " is required");
  return text;
}

// The order matters: submitIntake treats the first six keys as required and the rest as optional.
// A new required key goes among the first six and raises that bound; an optional one goes after
// them.
constexpr const char* kPayloadKeys[] = {
    "industry",     "teamSize",     "importantProcesses", "organizeNeeds", "contactName",
    "contactEmail", "currentTools", "missingFunctions",   "budgetNote",    "timelineNote"};

// Checks the role, then the payload, then the request id, and appends a row only when all of them
// pass, so a refused submission leaves nothing behind.
Json submitIntake(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization, {"owner"});
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "the payload must be an object");
  // Kept apart from the fields, because it identifies the submission and is not part of what gets
  // compared.
  const std::string requestId = payloadText(payload, "requestId", true);
  kit::JsonObjectBuilder fields;
  for (std::size_t i = 0; i < std::size(kPayloadKeys); ++i)
    fields.set(kPayloadKeys[i], payloadText(payload, kPayloadKeys[i], i < 6));
  // Holds the trimmed texts, so a retry that differs only in outer spaces still equals the first
  // submission.
  const Json submitted = fields.build();
  if (!isEmailAddress(submitted["contactEmail"].asString())) refuse("22023", "contactEmail is no address");
  // The request id is looked up within the organization, so two organizations can use the same id
  // without meeting.
  const std::vector<Json> seen = selectRows(backend, kIntakes, [&](const Json& row) {
    return textOf(row, "organization_id") == organization && textOf(row, "request_id") == requestId;
  });
  if (!seen.empty()) {
    // The same id with the same content returns the first intake's id and adds no row, which lets
    // a client repeat a call whose answer it lost. Different content under that id is refused
    // rather than dropped in silence.
    if (seen.front()["submitted"] != submitted) refuse("22023", "the request id was used for another intake");
    return Json{{"id", seen.front()["id"]}};
  }
  // The company's name is copied into the intake, so a later renaming does not change it; without
  // a company row it is null.
  const std::vector<Json> companies = selectRows(
      backend, "service_companies", [&](const Json& row) { return textOf(row, "id") == organization; });
  const std::string id = kit::uuidV4();
  // The texts are stored twice: as columns for the operator to read, and whole under "submitted"
  // for comparison with a replay. A review changes only columns outside the submission, so replays
  // keep working afterwards.
  appendRow(backend, kIntakes,
            Json{{"id", id},
                 {"path", "individual"},
                 {"status", "new"},
                 {"industry", submitted["industry"]},
                 {"team_size", submitted["teamSize"]},
                 {"important_processes", submitted["importantProcesses"]},
                 {"organize_needs", submitted["organizeNeeds"]},
                 {"current_tools", submitted["currentTools"]},
                 {"missing_functions", submitted["missingFunctions"]},
                 {"budget_note", submitted["budgetNote"]},
                 {"timeline_note", submitted["timelineNote"]},
                 {"contact_name", submitted["contactName"]},
                 {"contact_email", submitted["contactEmail"]},
                 {"company_name", companies.empty() ? Json(nullptr) : companies.front()["name"]},
                 {"organization_id", organization},
                 {"available_modules_note", nullptr},
                 {"subscription_growth_note", nullptr},
                 {"individual_scope_note", nullptr},
                 {"created_at", nowIso()},
                 {"request_id", requestId},
                 {"submitted", submitted}});
  return Json{{"id", id}};
}

// The intake as the operator reads it: its columns without the submission's bookkeeping.
Json shownIntake(const Json& row) {
  // Columns are left out by name, so a new column of the table reaches the operator unless it is
  // added to this condition.
  kit::JsonObjectBuilder shown;
  for (const kit::JsonMember& member : row.members())
    if (member.key != "request_id" && member.key != "submitted") shown.set(member.key, member.value);
  return shown.build();
}

Json listIntakes(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  std::vector<Json> rows = selectRows(backend, kIntakes, [](const Json&) { return true; });
  // Newest first. The timestamps are compared as text, which gives the order in time only while
  // they share one format: "2026-03-12T09:20:00Z" sorts before "2026-03-10T14:05:00Z". Rows with
  // equal times keep the order they were selected in.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") > textOf(b, "created_at");
  });
  kit::JsonArrayBuilder list;
  for (const Json& row : rows) list.push(shownIntake(row));
  return list.build();
}

// Relies on refuse not returning, since front() of an empty vector is undefined. The result is a
// copy, so an update made afterwards does not show in it.
Json requireIntake(const FakeBackend& backend, const std::string& id) {
  const std::vector<Json> found =
      selectRows(backend, kIntakes, [&](const Json& row) { return textOf(row, "id") == id; });
  if (found.empty()) refuse("P0002", "no intake " + id);
  return found.front();
}

// Lets null through unchanged, which is how a review leaves a note empty. Text is passed on as it
// came, without trimming.
Json noteParam(const Json& params, const char* name) {
  const Json& note = params[name];
  if (!note.isNull() && !note.isString()) refuse("22023", std::string(name) + " must be text");
  return note;
}

// A review replaces the status and all three notes together, so a caller that wants to keep a note
// has to send it again; a null clears it.
Json reviewIntake(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string id = requiredTextParam(params, "intake_id_input");
  const std::string status = requiredTextParam(params, "status_input");
  // Any of the four statuses may follow any other; even a closed intake can go back to "new".
  if (status != "new" && status != "needs_clarification" && status != "preparing_offer" && status != "closed")
    refuse("22023", "unknown status " + status);
  const Json available = noteParam(params, "available_modules_note_input");
  const Json growth = noteParam(params, "subscription_growth_note_input");
  const Json scope = noteParam(params, "individual_scope_note_input");
  // Called only for its refusal of an unknown id; the row it returns is not needed.
  requireIntake(backend, id);
  updateRows(
      backend, kIntakes, [&](const Json& row) { return textOf(row, "id") == id; },
      [&](Json row) {
        // Starts from the existing row, so the contact data, the request id and the submitted copy
        // stay as they were.
        return kit::JsonObjectBuilder(row)
            .set("status", status)
            .set("available_modules_note", available)
            .set("subscription_growth_note", growth)
            .set("individual_scope_note", scope)
            .build();
      });
  return Json(nullptr);
}

// The reply as the operator's client reads it: created_at becomes createdAt, and the intake and
// request ids are left out.
Json shownReply(const Json& row) {
  return Json{
      {"id", row["id"]}, {"body", row["body"]}, {"state", row["state"]}, {"createdAt", row["created_at"]}};
}

Json listReplies(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string id = requiredTextParam(params, "intake_id_input");
  // An unknown intake is refused with P0002, which keeps it apart from a known one that has no
  // replies and gives an empty list.
  requireIntake(backend, id);
  kit::JsonArrayBuilder list;
  for (const Json& row :
       selectRows(backend, kReplies, [&](const Json& r) { return textOf(r, "intake_id") == id; }))
    list.push(shownReply(row));
  return list.build();
}

// Only stores the reply as "pending"; sending it is a separate call, deliverReply, made with the
// id returned here.
Json saveReply(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string id = requiredTextParam(params, "intake_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const Json& raw = params["body_input"];
  if (!raw.isString()) refuse("22023", "body_input must be text");
  // Trimmed before the checks, so outer spaces count neither as content nor towards the limit, and
  // the trimmed text is what gets stored.
  const std::string body(kit::text::trim(raw.asString()));
  if (body.empty()) refuse("22023", "the reply is empty");
  // A body of exactly 4000 units passes. A character outside the basic plane, such as most emoji,
  // counts as two.
  if (kit::text::utf16Length(body) > kReplyLimit) refuse("22023", "the reply is longer than 4000 characters");
  requireIntake(backend, id);
  // The request id belongs to one intake, so the same id under another intake starts a new reply.
  const std::vector<Json> seen = selectRows(backend, kReplies, [&](const Json& row) {
    return textOf(row, "intake_id") == id && textOf(row, "request_id") == requestId;
  });
  if (!seen.empty()) {
    // Compares with the stored, trimmed body. An equal one returns the first reply's id whatever
    // its state is by now, so a repeated save never queues a second mail.
    if (textOf(seen.front(), "body") != body) refuse("22023", "the request id was used for another reply");
    return seen.front()["id"];
  }
  const std::string reply = kit::uuidV4();
  appendRow(backend, kReplies,
            Json{{"id", reply},
                 {"intake_id", id},
                 {"request_id", requestId},
                 {"body", body},
                 {"state", "pending"},
                 {"created_at", nowIso()}});
  return Json(reply);
}

// Sends a pending (or a stalled sending) reply; a reply past sending keeps its state.
Json deliverReply(FakeBackend& backend, const CallContext& context, const Json& body) {
  requirePlatformOwner(backend, context);
  const std::string id = textOf(body, "replyId");
  const std::vector<Json> found =
      selectRows(backend, kReplies, [&](const Json& row) { return textOf(row, "id") == id; });
  if (found.empty()) refuse("22023", "no reply " + id);
  std::string state = textOf(found.front(), "state");
  // The other states, such as "provider_accepted", "failed" and "unclaimed", are final here: a
  // repeated call reports them and changes nothing.
  if (state == "pending" || state == "sending") {
    // The address is read from the intake at delivery, since the reply's row does not carry one.
    const Json intake = requireIntake(backend, textOf(found.front(), "intake_id"));
    state = textOf(intake, "contact_email") == kRefusedAddress ? "failed" : "provider_accepted";
    // Only the state column changes. The local variable already holds the new value, so the answer
    // below matches the stored row without another read.
    updateRows(
        backend, kReplies, [&](const Json& row) { return textOf(row, "id") == id; },
        [&](Json row) { return withColumn(std::move(row), "state", state); });
  }
  return Json{{"state", state}};
}

Json demoIntake(const char* id, const char* path, const char* status, const char* company,
                const char* contact, const char* email, Json organization, const char* created,
                Json scope = nullptr) {
  // Builds a full row directly, past the checks of submitIntake. The empty "submitted" object can
  // never equal a real submission, which has ten keys, so reusing a demo request id in the same
  // organization is refused instead of replayed.
  return Json{{"id", id},
              {"path", path},
              {"status", status},
              {"industry", "Serwis urządzeń chłodniczych"},
              {"team_size", "6-20"},
              {"important_processes", "Przeglądy okresowe, awarie, zamawianie części."},
              {"organize_needs", "Zlecenia serwisowe i historia urządzeń w jednym miejscu."},
              {"current_tools", "Arkusze i poczta"},
              {"missing_functions", nullptr},
              {"budget_note", "do 1500 zł miesięcznie"},
              {"timeline_note", nullptr},
              {"contact_name", contact},
              {"contact_email", email},
              {"company_name", company ? Json(company) : Json(nullptr)},
              {"organization_id", std::move(organization)},
              {"available_modules_note", nullptr},
              {"subscription_growth_note", nullptr},
              {"individual_scope_note", std::move(scope)},
              {"created_at", created},
              {"request_id", std::string("demo-") + id},
              {"submitted", Json::object()}};
}

// The four intakes cover each status once, with and without a company name and an organization.
// The replies point to intakes by id, so the ids in both parts have to stay in step.
void seedDesignIntakes(FakeBackend& backend) {
  appendRow(
      backend, kIntakes,
      demoIntake("a1d00000-0000-4000-8000-000000000001", "individual", "new", "Serwis Maszyn Nowak",
                 "Anna Nowak", "anna.nowak@serwis-polnoc.pl", demo::kOrganizationId, "2026-03-12T09:20:00Z"));
  appendRow(backend, kIntakes,
            demoIntake("a1d00000-0000-4000-8000-000000000002", "subscription_match", "needs_clarification",
                       "Windy Mazowsze", "Piotr Zieliński", "piotr@windy-mazowsze.example", nullptr,
                       "2026-03-10T14:05:00Z"));
  // Carries the refused address, so any reply delivered for this intake ends as "failed".
  appendRow(backend, kIntakes,
            demoIntake("a1d00000-0000-4000-8000-000000000003", "individual", "preparing_offer",
                       "Chłodnictwo Północ", "Jan Kowalski", kRefusedAddress, demo::kSecondOrganizationId,
                       "2026-03-04T08:00:00Z", "Moduł rozliczeń przeglądów UDT."));
  appendRow(backend, kIntakes,
            demoIntake("a1d00000-0000-4000-8000-000000000004", "subscription_match", "closed", nullptr,
                       "Ewa Lis", "ewa.lis@example.com", nullptr, "2026-02-20T16:45:00Z"));
  // Writes replies straight into the table, because saveReply could only create "pending" ones
  // with the current time.
  const auto reply = [&backend](const char* id, const char* intake, const char* body, const char* state,
                                const char* created) {
    appendRow(backend, kReplies,
              Json{{"id", id},
                   {"intake_id", intake},
                   {"request_id", std::string("demo-") + id},
                   {"body", body},
                   {"state", state},
                   {"created_at", created}});
  };
  reply("a1e00000-0000-4000-8000-000000000001", "a1d00000-0000-4000-8000-000000000002",
        "Dzień dobry, prosimy o liczbę obsługiwanych urządzeń.", "provider_accepted", "2026-03-11T08:00:00Z");
  // Left in "sending" as a stalled delivery: delivering it again moves it to "provider_accepted",
  // since its intake has an ordinary address.
  reply("a1e00000-0000-4000-8000-000000000002", "a1d00000-0000-4000-8000-000000000002",
        "Przypominamy o pytaniu z poprzedniej wiadomości.", "sending", "2026-03-13T08:00:00Z");
  reply("a1e00000-0000-4000-8000-000000000003", "a1d00000-0000-4000-8000-000000000003",
        "Przesyłamy zakres oferty indywidualnej.", "failed", "2026-03-05T10:00:00Z");
  reply("a1e00000-0000-4000-8000-000000000004", "a1d00000-0000-4000-8000-000000000004",
        "Dziękujemy za zgłoszenie.", "unclaimed", "2026-02-21T09:00:00Z");
}

// Delivery is registered as a function and not as an rpc like the other five, so its handler gets
// an HTTP request and takes the reply id from the body.
void installDesignIntakes(FakeBackend& backend) {
  onAreaRpc(backend, "submit_my_organization_design_intake", submitIntake);
  onAreaRpc(backend, "list_system_design_intakes_for_platform_owner", listIntakes);
  onAreaRpc(backend, "review_system_design_intake", reviewIntake);
  onAreaRpc(backend, "list_system_design_intake_replies", listReplies);
  onAreaRpc(backend, "save_system_design_intake_reply", saveReply);
  // The handler outlives this call, so it captures the pointer by value; the backend must still
  // exist when it runs.
  FakeBackend* b = &backend;
  backend.onFunction(
      "send-system-design-intake-reply", [b](const kit::http::Request& request, const CallContext& context) {
        return answerFunction(request, [&](const Json& body) { return deliverReply(*b, context, body); });
      });
}

}  // namespace

LocalArea designIntakesArea() {
  return {.name = "design_intakes", .seed = seedDesignIntakes, .install = installDesignIntakes};
}

}  // namespace talvaris::localbackend
