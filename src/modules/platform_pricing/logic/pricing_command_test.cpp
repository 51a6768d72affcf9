// The pricing command pipeline, scripted: busy and stale sections, the second factor, refusals for an
// editor and for a card, the publish step, and the failure keys and preview lines.
#include "src/modules/platform_pricing/logic/pricing_command.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/errors.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/testing/scripted_pricing_host.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using testing::ScriptedPricingHost;

// Wraps the error in an exception pointer so that a scripted list of refusals can hold nullptr for
// a call that should succeed. The status is 400 in every case, so what tells two refusals apart is
// the code and the message.
std::exception_ptr refusal(const char* code, const char* message = "refused") {
  return std::make_exception_ptr(kit::backend::BackendError(400, code, message));
}

// The two ways a command hands something back to its caller. Both stay empty when it ends with
// neither, as with a busy section, a declined second factor, a stale section or a card's refusal,
// so tests check both to tell these endings from a success.
struct CommandRun {
  std::optional<Json> reply;
  std::optional<std::string> fieldError;  // a PriceFieldError's key
};

// Starts the command, lets the loop run until nothing is left to do, and then unpacks the finished
// future. The loop is declared before the future and so outlives it. A PriceFieldError becomes
// data here; any other exception leaves the helper and fails the test that called it.
CommandRun runCommand(std::shared_ptr<ScriptedPricingHost> host, PricingCommand command) {
  kit::ManualEventLoop loop;
  kit::Future<std::optional<Json>> done = runPricingCommand(host, std::move(command));
  loop.runUntilIdle();
  // EXPECT rather than ASSERT, because ASSERT macros work only in functions that return void.
  EXPECT_TRUE(done.isReady());
  CommandRun result;
  try {
    result.reply = done.value();
  } catch (const commerce::PriceFieldError& error) {
    EXPECT_EQ(error.field(), "command");
    result.fieldError = error.key();
  }
  return result;
}

PricingCommand withdraw() {
  return {.name = "organization.price_withdraw",
          .target = "f-1",
          .expectedRevision = 3,
          .payload = Json::object({{"family_id_input", "f-1"}})};
}

// The payload says `publish_input` false even when `publish` is true: the version is saved as a
// draft first, and publishing is a second command that depends on the reply and the preview.
PricingCommand saveVersion(bool publish = false) {
  return {.name = "organization.price_version",
          .target = "new",
          .expectedRevision = 0,
          .payload = Json::object({{"code_input", "organization_1"}, {"publish_input", false}}),
          .publishAfter = publish};
}

// The busy flag belongs to the command already running. It must still be set afterwards, and there
// must be no reload, because finishing a command is also what clears the flag.
TEST(PricingCommand, ABusySectionSendsNothingAndShowsNothing) {
  auto host = std::make_shared<ScriptedPricingHost>();
  host->isBusy = true;
  const CommandRun result = runCommand(host, withdraw());
  EXPECT_FALSE(result.reply.has_value());
  EXPECT_TRUE(host->sent.empty());
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(host->reloads, 0);
  EXPECT_TRUE(host->isBusy);
}

TEST(PricingCommand, TheSecondFactorIsAskedUnlessTheBackendSaysExactlyFalse) {
  struct Row {
    const char* name;
    // Held as JSON so that the rows can vary the type as well as the value: the text "false" must
    // still ask for the second factor, since only the boolean false waives it.
    Json answer;
    int stepUps;
  };
  for (const Row& row : std::vector<Row>{{"no requiresMfa", Json::object(), 1},
                                         {"true", Json::object({{"requiresMfa", true}}), 1},
                                         {"a text", Json::object({{"requiresMfa", "false"}}), 1},
                                         {"false", Json::object({{"requiresMfa", false}}), 0}}) {
    SCOPED_TRACE(row.name);
    auto host = std::make_shared<ScriptedPricingHost>();
    host->authenticationAnswer = row.answer;
    const CommandRun result = runCommand(host, withdraw());
    EXPECT_EQ(host->stepUps, row.stepUps);
    // ASSERT stops the test here if nothing was sent; the next lines index the first entry.
    ASSERT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->sent[0].target, "f-1");
    EXPECT_EQ(host->sent[0].expectedRevision, 3);
    EXPECT_EQ(result.reply, Json::object());  // an empty reply is success
    EXPECT_EQ(host->reloads, 1);
    EXPECT_FALSE(host->isBusy);
  }
}

// By this point the section has been marked busy, so a declined factor still has to finish through
// the reload, or the section would stay locked. Declining is the user's own choice and gets no
// message.
TEST(PricingCommand, ARefusedSecondFactorSendsNothingAndReloads) {
  auto host = std::make_shared<ScriptedPricingHost>();
  host->verified = false;
  const CommandRun result = runCommand(host, withdraw());
  EXPECT_FALSE(result.reply.has_value());
  EXPECT_TRUE(host->sent.empty());
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(host->reloads, 1);
}

TEST(PricingCommand, RefusalsGoToTheEditorOrToATransientMessage) {
  {
    SCOPED_TRACE("an editor's conflict");
    auto host = std::make_shared<ScriptedPricingHost>();
    host->refusals = {refusal("40001")};
    const CommandRun result = runCommand(host, saveVersion());
    // The same key that a card would show as a message arrives here as the field error, and the
    // message list stays empty, so the refusal isn't shown twice.
    EXPECT_EQ(result.fieldError, "priceChangeConflict");
    EXPECT_TRUE(host->messages.empty());
    EXPECT_EQ(host->reloads, 1);  // the section reloads behind the open editor
    EXPECT_FALSE(host->isBusy);
  }
  {
    SCOPED_TRACE("a card's refusal");
    auto host = std::make_shared<ScriptedPricingHost>();
    host->refusals = {refusal("42501")};
    const CommandRun result = runCommand(host, withdraw());
    EXPECT_FALSE(result.reply.has_value());
    EXPECT_FALSE(result.fieldError.has_value());
    EXPECT_EQ(host->messages, std::vector<std::string>{"priceAccessDenied"});
    EXPECT_EQ(host->reloads, 1);
  }
  {
    SCOPED_TRACE("a failed authentication read");
    auto host = std::make_shared<ScriptedPricingHost>();
    // This is not a backend error and carries no code, so it falls to the general key. Nothing may
    // be sent once it is unknown whether a second factor is needed.
    host->authenticationFailure = std::make_exception_ptr(kit::FormatError("no"));
    const CommandRun result = runCommand(host, withdraw());
    EXPECT_EQ(host->messages, std::vector<std::string>{"priceSaveFailed"});
    EXPECT_TRUE(host->sent.empty());
  }
}

// Makes the section go stale at each wait in turn. The command asks for publication so that the
// preview is reached as well.
TEST(PricingCommand, AStaleSectionDropsTheResultWithoutMessageOrReload) {
  for (const char* step : {"authentication", "stepUp", "execute", "preview"}) {
    SCOPED_TRACE(step);
    auto host = std::make_shared<ScriptedPricingHost>();
    host->staleAt = step;
    host->replies = {Json::object({{"familyId", "f-9"}, {"revision", 1}})};
    // Only the "execute" row refuses, which shows that a refusal arriving too late is dropped just
    // like a late reply; nullptr lets the save succeed in the other rows. The std::string is
    // needed because comparing two char pointers would compare addresses.
    host->refusals = {std::string(step) == "execute" ? refusal("40001") : nullptr};
    const CommandRun result = runCommand(host, saveVersion(true));
    EXPECT_FALSE(result.reply.has_value());
    EXPECT_FALSE(result.fieldError.has_value());
    EXPECT_TRUE(host->messages.empty());
    EXPECT_EQ(host->reloads, 0);
    // One send is the save itself. A second would mean that the publish step ran for a section
    // that is no longer current.
    EXPECT_LE(host->sent.size(), 1u);
  }
}

TEST(PricingCommand, ThePublishStepSendsTheSavedFamilyAndARefusalKeepsTheSave) {
  const Json saved = Json::object(
      {{"familyId", "f-9"}, {"revision", 4}, {"definition", Json::object({{"kind", "module"}})}});
  {
    SCOPED_TRACE("published");
    auto host = std::make_shared<ScriptedPricingHost>();
    host->replies = {saved};
    const CommandRun result = runCommand(host, saveVersion(true));
    EXPECT_EQ(result.reply, saved);
    ASSERT_EQ(host->sent.size(), 2u);
    EXPECT_EQ(host->sent[1].target, "f-9");
    // The revision comes from the save's reply: the command was sent with 0, the reply says 4, so
    // publication must expect 4. Reusing 0 would not match the family that was just saved.
    EXPECT_EQ(host->sent[1].expectedRevision, 4);
    EXPECT_EQ(host->sent[1].payload["family_id_input"], Json("f-9"));
    EXPECT_EQ(host->sent[1].payload["publish_input"], Json(true));
    // The publish payload is the saved one with the family id added and the publish flag turned
    // on; the other inputs, such as the code, are carried over.
    EXPECT_EQ(host->sent[1].payload["code_input"], Json("organization_1"));
    // The preview gets the definition the backend returned, not the payload the editor sent.
    EXPECT_EQ(host->previews, std::vector<Json>{saved["definition"]});
  }
  {
    SCOPED_TRACE("publication refused after the save");
    auto host = std::make_shared<ScriptedPricingHost>();
    host->replies = {saved};
    // Refusals are matched to sends in order: nullptr lets the save through and the second entry
    // refuses the publication. The code 40001 would normally give "priceChangeConflict", but after
    // a successful save the message has to say that the draft exists and is not published.
    host->refusals = {nullptr, refusal("40001")};
    const CommandRun result = runCommand(host, saveVersion(true));
    EXPECT_EQ(result.reply, saved);  // the editor closes as saved
    EXPECT_EQ(host->messages, std::vector<std::string>{"priceDraftNotPublished"});
    EXPECT_EQ(host->reloads, 1);
  }
  {
    SCOPED_TRACE("a reply without a family id");
    auto host = std::make_shared<ScriptedPricingHost>();
    // Without a family id there is no target for the publish command, so it is not sent. The save
    // still counts, and the user learns that the draft was not published.
    host->replies = {Json::object({{"revision", 4}})};
    const CommandRun result = runCommand(host, saveVersion(true));
    EXPECT_TRUE(result.reply.has_value());
    EXPECT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->messages, std::vector<std::string>{"priceDraftNotPublished"});
  }
  // An explicit no and a closed preview must behave alike: the saved reply is returned, nothing
  // more is sent and no message appears, since nothing failed.
  for (std::optional<bool> answer : {std::optional<bool>(false), std::optional<bool>()}) {
    SCOPED_TRACE("preview declined or dismissed");
    auto host = std::make_shared<ScriptedPricingHost>();
    host->replies = {saved};
    host->publicationAnswer = answer;
    const CommandRun result = runCommand(host, saveVersion(true));
    EXPECT_EQ(result.reply, saved);
    EXPECT_EQ(host->sent.size(), 1u);
    EXPECT_TRUE(host->messages.empty());
  }
}

TEST(PricingCommand, FailureKeysTestTheCodeFirstThenTheExactMessage) {
  struct Row {
    std::exception_ptr error;
    const char* key;
  };
  // The first row carries both a known code and a known message, and the code wins. A trailing
  // space is enough to miss a message, so matching is exact. A known message in an error of
  // another type, and a null pointer, both end in the general key.
  const std::vector<Row> rows{
      {refusal("40001", "commerce.price_total_zero"), "priceChangeConflict"},
      {refusal("42501"), "priceAccessDenied"},
      {refusal("PGRST202"), "basePriceBackendRequired"},
      {refusal("P0001", "commerce.preset_base_price_required"), "presetBasePriceMissing"},
      {refusal("P0001", "commerce.price_total_zero"), "priceTotalInvalid"},
      {refusal("P0001", "commerce.price_total_invalid"), "priceTotalOutOfRange"},
      {refusal("P0001", "commerce.base_price_pln_required"), "basePricePlnMissing"},
      {refusal("P0001", "commerce.base_price_editor_required"), "basePricePlnMissing"},
      {refusal("P0001", "commerce.currency_adjustment_invalid"), "currencyPolicyInvalid"},
      {refusal("P0001", "commerce.currency_rates_unavailable"), "currencyQuoteUnavailable"},
      {refusal("P0001", "Live publication requires separate activation"), "priceLiveNotActive"},
      {refusal("P0001", "commerce.price_total_zero "), "priceSaveFailed"},
      {refusal("23505"), "priceSaveFailed"},
      {std::make_exception_ptr(kit::FormatError("commerce.price_total_zero")), "priceSaveFailed"},
      {nullptr, "priceSaveFailed"},
  };
  for (const Row& row : rows) EXPECT_EQ(commercePriceFailureKey(row.error), row.key);
  EXPECT_TRUE(isEditorCommand("commerce.currency_policy"));
  EXPECT_FALSE(isEditorCommand("organization.price_withdraw"));
}

TEST(PricingCommand, ThePreviewListsTheSavedTerms) {
  const PricingTexts en("en");
  // Covers the branches of a full definition: 12300 minor units read as 123.00, the yearly price
  // has no tax facts and so no separator after the currency, and a null employee limit reads as
  // "Unlimited" instead of being left out.
  const Json variant = Json::object(
      {{"names", Json::object({{"en", "Service Pro"}})},
       {"kind", "preset_variant"},
       {"billingModel", "recurring"},
       {"period", Json::object({{"unit", "month"}, {"count", 3}})},
       {"prices",
        Json::array({Json::object({{"currency", "PLN"}, {"amountMinor", 12300}, {"taxFacts", "VAT 23%"}})})},
       {"annualPrices", Json::array({Json::object({{"currency", "PLN"}, {"amountMinor", 100000}})})},
       {"limits", Json::object({{"maxUsers", 5}, {"maxEmployees", nullptr}, {"maxResources", 3}})},
       {"moduleKeys", Json::array({"customers", "devices"})},
       {"visibility", "public"}});
  std::vector<std::string> texts;
  std::vector<std::string> chips;
  for (const PublicationPreviewLine& line :
       publicationPreviewLines(variant, Json::object({{"revision", 7}}), en)) {
    // Chips carry module keys rather than text and are collected apart. Their place among the
    // lines is therefore not checked, only that the "Module contents" heading is.
    if (line.kind == PublicationPreviewLine::Kind::modules)
      chips = line.moduleKeys;
    else
      texts.push_back(line.text);
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Service Pro", "Version: 7", "Recurring", "3 Month", "123.00 PLN · VAT 23%",
                "Yearly · 1,000.00 PLN", "Limits of the paid set", "Maximum organization users: 5",
                "Employee limit: Unlimited", "Active resource capacity: 3", "Module contents", "Public"}));
  EXPECT_EQ(chips, (std::vector<std::string>{"customers", "devices"}));

  // A free charge mode wins over the rest: neither the billing model nor the price of 1 minor unit
  // may appear. With no names given, the title falls back to "Draft version".
  const Json free =
      Json::object({{"chargeMode", "free"},
                    {"billingModel", "one_time"},
                    {"prices", Json::array({Json::object({{"currency", "PLN"}, {"amountMinor", 1}})})}});
  std::vector<std::string> freeTexts;
  for (const PublicationPreviewLine& line :
       publicationPreviewLines(free, Json::object({{"revision", 1}}), en)) {
    freeTexts.push_back(line.text);
  }
  EXPECT_EQ(freeTexts, (std::vector<std::string>{"Draft version", "Version: 1", "Free"}));

  // In Polish and German the amounts and counts take the language's figures.
  const Json pack = Json::object(
      {{"names", Json::object({{"pl", "Pakiet"}, {"de", "Paket"}})},
       {"billingModel", "credits"},
       {"unitsPerPack", 12000},
       {"creditCost", 1500},
       {"prices",
        Json::array({Json::object({{"currency", "PLN"}, {"amountMinor", 1538}, {"taxFacts", "VAT"}})})},
       {"annualPrices", Json::array({Json::object({{"currency", "EUR"}, {"amountMinor", 1234550}})})}});
  // Polish groups digits only from five up, so 12000 gets a no-break space while 1500 stays whole;
  // German groups both with a dot. For 1234550 minor units both show a decimal comma, 12 345,50
  // and 12.345,50.
  for (const auto& [language, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"pl", {"12\u00a0000", "1500", "15,38 PLN · VAT", "12\u00a0345,50 EUR"}},
           {"de", {"12.000", "1.500", "15,38 PLN · VAT", "12.345,50 EUR"}}}) {
    SCOPED_TRACE(language);
    std::vector<std::string> shown;
    for (const PublicationPreviewLine& line :
         publicationPreviewLines(pack, Json::object({{"revision", 2}}), PricingTexts(language)))
      shown.push_back(line.text);
    for (const std::string& figure : expected) {
      // Compares only the end of each line, so the translated labels in front of the figures can
      // change without breaking this test.
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& text) {
        return text.ends_with(figure);
      })) << figure;
    }
  }
}

}  // namespace
}  // namespace talvaris::platform_pricing
