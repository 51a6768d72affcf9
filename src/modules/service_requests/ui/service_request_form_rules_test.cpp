// The form's rules without widgets: which assignment modes reference data offers, when an existing
// assignment is kept as historical, how a mode change reconciles the selection, the due date's text form,
// and how write results become the dialogs' outcomes.
#include "src/modules/service_requests/ui/service_request_form_rules.h"

#include <gtest/gtest.h>

#include "src/modules/service_requests/testing/service_requests_screen_sources.h"

namespace talvaris::service_requests {
namespace {

using Mode = ServiceRequestFormMode;
using State = ServiceRequestReferenceDataState;
using Data = ServiceRequestFormReferenceData;
using testing::customerOption;
using testing::deviceOption;
using testing::makeServiceRequest;

// Checks the form rules as plain functions, without building a widget. The tests are mostly tables
// whose rows hold an input and the expected result, with a loop that calls the rule and labels
// failures. Several share the demo reference data, in which d-1 belongs to c-1, d-2 has no
// customer and c-2 has a device of its own. Small helpers build selections from plain strings and
// turn modes into names.
ServiceRequestFormSelection selection(Mode mode, std::optional<std::string> customer = {},
                                      std::optional<std::string> device = {}) {
  return {mode, testing::optionalId<CustomerId>(customer), testing::optionalId<DeviceId>(device)};
}

// Comparing names instead of enum values makes a failed comparison readable, and keeps the order
// of the modes part of the check.
std::vector<std::string> names(const std::vector<Mode>& modes) {
  std::vector<std::string> out;
  for (Mode m : modes) out.emplace_back(serviceRequestFormModeName(m));
  return out;
}

TEST(ServiceRequestFormRules, ModesFollowWhatTheReferenceDataLoaded) {
  // Neither customer has a device here, so the rows decide through their device lists which device
  // modes appear.
  const std::vector<ServiceRequestCustomerOption> customers{customerOption("c-1", "Mleczarnia"),
                                                            customerOption("c-2", "Ciepłownia")};
  struct Case {
    const char* name;
    Data data;
    std::vector<std::string> modes;
  };
  // The rows vary one condition at a time. Device d-9 of c-404 is neither a company device nor
  // owned by a listed customer, so it adds no mode, and only the loaded customers add
  // customerGeneral.
  const std::vector<Case> cases{
      {"nothing granted", Data::notGranted(), {"internal"}},
      {"both failed", Data::failed(), {"internal"}},
      {"customers only", Data(State::loaded, State::notGranted, customers), {"internal", "customerGeneral"}},
      {"customers loaded but none", Data(State::loaded, State::loaded, {}, {}), {"internal"}},
      {"a company device only",
       Data(State::notGranted, State::loaded, {}, {deviceOption("d-2", std::nullopt, "Kompresor")}),
       {"internal", "companyDevice"}},
      {"customer devices without the customers integration",
       Data(State::failure, State::loaded, {}, {deviceOption("d-1", "c-1", "Kocioł")}),
       {"internal"}},
      {"a device of a customer not among the options",
       Data(State::loaded, State::loaded, customers, {deviceOption("d-9", "c-404", "Pompa")}),
       {"internal", "customerGeneral"}},
      {"everything",
       testing::serviceRequestDemoReferenceData(),
       {"internal", "customerGeneral", "companyDevice", "customerDevice"}},
  };
  // Vector equality also checks the order, so modes returned in another sequence fail.
  for (const Case& c : cases) EXPECT_EQ(names(availableServiceRequestFormModes(c.data)), c.modes) << c.name;
}

TEST(ServiceRequestFormRules, AnAssignmentThatTheOptionsDoNotConfirmIsHistorical) {
  const Data demo = testing::serviceRequestDemoReferenceData();
  struct Case {
    const char* name;
    std::optional<std::string> customer, device;
    Data data;
    bool editable;
  };
  // The row with c-2 and d-1 uses ids that both exist, so only the ownership check can refuse it.
  // The last row reuses the demo customers, which leaves the state of the devices as the sole
  // reason for false.
  const std::vector<Case> cases{
      {"internal, nothing loaded", {}, {}, Data::notGranted(), true},
      {"customer among the options", "c-1", {}, demo, true},
      {"archived or removed customer", "c-404", {}, demo, false},
      {"customers not granted", "c-1", {}, Data::notGranted(), false},
      {"customers failed", "c-1", {}, Data::failed(), false},
      {"company device among the options", {}, "d-2", demo, true},
      {"a customer's device as company device", {}, "d-1", demo, false},
      {"customer device matching its customer", "c-1", "d-1", demo, true},
      {"customer device of another customer", "c-2", "d-1", demo, false},
      {"customer device with devices not granted", "c-1", "d-1",
       Data(State::loaded, State::notGranted, demo.customers()), false},
  };
  for (const Case& c : cases) {
    // No variant is passed: which of the two ids are set decides the branch under test.
    const ServiceRequestReadModel request = makeServiceRequest("r-1", "org-1", c.customer, c.device);
    EXPECT_EQ(isServiceRequestAssignmentEditable(request, c.data), c.editable) << c.name;
  }
}

TEST(ServiceRequestFormRules, AModeChangeKeepsOnlyWhatTheNewModeCanHold) {
  const Data demo = testing::serviceRequestDemoReferenceData();
  using Sel = ServiceRequestFormSelection;
  struct Case {
    const char* name;
    Sel from;
    Mode to;
    Data data;
    Sel expected;
  };
  // An expected selection that names no id demands an empty one. The row with c-2 keeps its
  // customer because the demo data has a device for it, but gains no device, since a mode change
  // never picks one.
  const std::vector<Case> cases{
      {"to internal drops both",
       selection(Mode::customerDevice, "c-1", "d-1"),
       Mode::internal,
       demo,
       {Mode::internal}},
      {"customer device to general keeps the customer", selection(Mode::customerDevice, "c-1", "d-1"),
       Mode::customerGeneral, demo, selection(Mode::customerGeneral, "c-1")},
      {"general to customer device keeps a customer with devices", selection(Mode::customerGeneral, "c-2"),
       Mode::customerDevice, demo, selection(Mode::customerDevice, "c-2")},
      {"customer device to company device drops the customer's device",
       selection(Mode::customerDevice, "c-1", "d-1"), Mode::companyDevice, demo,
       selection(Mode::companyDevice)},
      {"company device to customer device drops the company device",
       selection(Mode::companyDevice, {}, "d-2"), Mode::customerDevice, demo,
       selection(Mode::customerDevice)},
      {"a mode that is not offered changes nothing",
       {Mode::internal},
       Mode::companyDevice,
       Data::notGranted(),
       {Mode::internal}},
  };
  // The defaulted equality compares the mode and both ids, so a leftover customer or device fails
  // the row.
  for (const Case& c : cases)
    EXPECT_EQ(changeServiceRequestFormMode(c.from, c.to, c.data), c.expected) << c.name;

  // Ids are collected because they are enough to identify the choices and print readably.
  std::vector<std::string> ids;
  for (const auto& d : serviceRequestFormDeviceChoices(selection(Mode::customerDevice, "c-1"), demo))
    ids.push_back(d.id.value());
  EXPECT_EQ(ids, (std::vector<std::string>{"d-1"}));
  // The vector is reused; without this, d-1 would still stand before d-2.
  ids.clear();
  for (const auto& d : serviceRequestFormDeviceChoices({Mode::companyDevice}, demo))
    ids.push_back(d.id.value());
  EXPECT_EQ(ids, (std::vector<std::string>{"d-2"}));
  // No customer is chosen, so nothing may be offered, not even d-2, whose empty customer equals
  // the empty selection.
  EXPECT_TRUE(serviceRequestFormDeviceChoices({Mode::customerDevice}, demo).empty());
}

TEST(ServiceRequestFormRules, OnlyRealCalendarDaysInTheFullFormAreDueDates) {
  struct Case {
    const char* text;
    // Empty when the text must be refused.
    std::optional<std::string> parsed;  // formatted back
  };
  // The refused rows stop at different checks: "2025-2-3" and "2025-02-031" at the length,
  // "2025/02/03" at the separators, "2025-02-0a" at the digits, "2025-13-01" at the range and
  // "2025-02-29" at the calendar, as 2025 is no leap year. The spaces around 2024-02-29 show that
  // the text is trimmed first.
  const std::vector<Case> cases{
      {"2025-02-28", "2025-02-28"},
      {" 2024-02-29 ", "2024-02-29"},
      {"2025-02-29", {}},
      {"2025-02-30", {}},
      {"2025-13-01", {}},
      {"2025-00-10", {}},
      {"2025-04-31", {}},
      {"2025-2-3", {}},
      {"25-02-03", {}},
      {"2025/02/03", {}},
      {"2025-02-0a", {}},
      {"", {}},
      {"0000-01-01", {}},
      {"2025-02-031", {}},
  };
  for (const Case& c : cases) {
    const std::optional<kit::DateTime> parsed = parseServiceRequestDueDate(c.text);
    if (!c.parsed) {
      EXPECT_FALSE(parsed) << c.text;
      // The checks below dereference both optionals, which are empty for a refused text.
      continue;
    }
    // ASSERT ends the test here, because the lines below dereference the result.
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(formatServiceRequestDueDate(parsed), *c.parsed);
    // With the next check this pins the result to midnight in local time, which the formatted text
    // alone would not show.
    EXPECT_EQ(parsed->hour(), 0);
    EXPECT_FALSE(parsed->isUtc());
  }
  EXPECT_EQ(formatServiceRequestDueDate(std::nullopt), "");
  // The year is padded to four digits, as the parser requires, and the hour 15 leaves no trace in
  // the text.
  EXPECT_EQ(formatServiceRequestDueDate(kit::DateTime::local(987, 3, 4, 15)), "0987-03-04");
}

TEST(ServiceRequestFormRules, WriteResultsBecomeTheDialogsOutcomes) {
  using Code = WriteOutcome;
  using Form = WriteOutcome;
  using Cancel = WriteOutcome;
  struct Case {
    ServiceRequestWriteResult result;
    Form form;
    Cancel cancel;
  };
  // The invalid row is where the two conversions differ: a submit keeps the code, a cancel gives
  // unavailable.
  const std::vector<Case> cases{
      {ServiceRequestWriteSuccess{}, Form::stored, Cancel::stored},
      {ServiceRequestWriteBlocked{{ServiceRequestWriteBlockerCode::activeMachineServiceWorkOrder}},
       Form::blocked, Cancel::blocked},
      {ServiceRequestWriteFailure{Code::invalid}, Form::invalid, Cancel::unavailable},
      {ServiceRequestWriteFailure{Code::denied}, Form::denied, Cancel::denied},
      {ServiceRequestWriteFailure{Code::conflict}, Form::conflict, Cancel::conflict},
      {ServiceRequestWriteFailure{Code::unavailable}, Form::unavailable, Cancel::unavailable},
  };
  // The rows have no name, so the index identifies the one that failed.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(serviceRequestFormSubmitResultOf(cases[i].result), cases[i].form) << i;
    EXPECT_EQ(serviceRequestCancelResultOf(cases[i].result), cases[i].cancel) << i;
  }
  EXPECT_FALSE(serviceRequestFormSubmitMessageKey(Form::stored));
  // The dereference needs an outcome that has a message; stored, checked above, has none.
  EXPECT_EQ(*serviceRequestFormSubmitMessageKey(Form::unavailable), "srFormSaveUnavailable");
  EXPECT_EQ(*serviceRequestFormSubmitMessageKey(Form::conflict), "srFormSaveConflict");
  EXPECT_FALSE(serviceRequestCancelMessageKey(Cancel::stored));
  // The cancel function gives the displayed sentence itself, whereas the submit function gives a
  // key to look up.
  EXPECT_EQ(*serviceRequestCancelMessageKey(Cancel::conflict),
            "Zgłoszenie zostało w międzyczasie zmienione. Odśwież dane i spróbuj ponownie.");
}

}  // namespace
}  // namespace talvaris::service_requests
