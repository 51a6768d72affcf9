// The pricing command pipeline, its failure keys and its publication preview.
#include "src/modules/platform_pricing/logic/pricing_command.h"

#include <array>
#include <sstream>
#include <utility>

#include "kit/intl/language.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/json/readers.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/data/pricing_failure.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {

// Runs a pricing command against its host and prepares the lines shown before a publication. A run
// goes from authentication through an optional step-up to execution, then to an optional publish
// step and the reload. After the awaits it asks whether the host is still current, so a run that
// was overtaken neither shows messages nor reloads. The list of editor commands decides how a
// failure travels: those commands throw it to their editor, the others show it as a message on the
// host.
bool isEditorCommand(std::string_view command) {
  static constexpr std::array<std::string_view, 5> kEditorCommands = {
      "tool.sku_version", "tool.prices_batch", "organization.price_version", "commerce.preset_base_price",
      "commerce.currency_policy"};
  for (std::string_view editor : kEditorCommands) {
    if (editor == command) return true;
  }
  return false;
}

namespace {

// A reply that is not an object becomes an empty one, so the reads that follow find missing fields
// and not a wrong type.
kit::Json replyObject(const kit::Json& reply) {
  return reply.isObject() ? reply : kit::Json::object();
}

// The publish step after a saved version; its refusals are its own.
kit::Future<void> publishSaved(std::shared_ptr<PricingCommandHost> host, const PricingCommand& command,
                               kit::Json reply, std::function<bool()> current) {
  const kit::Json definition = mapOf(reply["definition"]);
  const std::optional<bool> answer = co_await host->confirmPublication(definition, reply);
  // An empty answer counts as a refusal, just as false does. Nothing is shown in that case, since
  // the saved version simply stays unpublished.
  if (answer != true || !current()) co_return;
  bool published = false;
  try {
    // `at` and the typed reads sit inside the try, so a reply without a usable family id or
    // revision ends in the same message as a refused command.
    const std::string familyId(reply.at("familyId").asString());
    const std::int64_t revision = reply.at("revision").asInt();
    // Starts from the payload that was just saved and sets the family and the publish flag on top,
    // so the second call carries the same content as the first.
    kit::Json payload = kit::JsonObjectBuilder(command.payload)
                            .set("family_id_input", familyId)
                            .set("publish_input", true)
                            .build();
    // Sent to the family and revision named in the reply, not to the command's own target and
    // expected revision, which describe the state before the save.
    co_await host->execute(command.name, payload, familyId, revision);
    published = true;
  } catch (...) {
  }
  // The failure stays inside this step: the version is already saved, so the caller must not
  // report the whole command as failed.
  if (!published && current()) host->showMessage("priceDraftNotPublished");
}

}  // namespace

kit::Future<std::optional<kit::Json>> runPricingCommand(std::shared_ptr<PricingCommandHost> host,
                                                        PricingCommand command) {
  // Returns before anything is touched, so a second command started during a run leaves the host's
  // state to the first.
  if (host->busy()) co_return std::nullopt;
  // Taken before the first await, so that later calls can tell whether the host still belongs to
  // this run.
  const std::function<bool()> current = host->noteCurrent();
  host->setBusy();
  // The common way out. If the host has moved on, the result is dropped and no reload takes place,
  // because the screen then belongs to something else.
  const auto end = [&](std::optional<kit::Json> result) -> std::optional<kit::Json> {
    if (!current()) return std::nullopt;
    host->finishAndReload();
    return result;
  };
  std::exception_ptr failure;
  try {
    const kit::Json answer = co_await host->authentication(command.name, command.payload);
    if (!current()) co_return end(std::nullopt);
    const kit::Json& mfa = answer["requiresMfa"];
    // Only an explicit false skips the step-up. A missing field, null or the text "false" asks for
    // verification, so an unclear answer leads to the stricter path.
    if (!(mfa.isBool() && !mfa.asBool())) {
      const bool verified = co_await host->stepUp();
      // An abandoned verification ends the run without a message and before anything has been
      // executed.
      if (!verified || !current()) co_return end(std::nullopt);
    }
    const kit::Json reply = replyObject(
        co_await host->execute(command.name, command.payload, command.target, command.expectedRevision));
    if (!current()) co_return end(std::nullopt);
    if (command.publishAfter) {
      co_await publishSaved(host, command, reply, current);
    }
    // The reply is returned even when the publication was declined or failed, as the save itself
    // succeeded.
    co_return end(reply);
  } catch (...) {
    // The exception is kept so that the failure can be handled once, after the try block, for all
    // the steps above.
    failure = std::current_exception();
  }
  const std::string key = commercePriceFailureKey(failure);
  if (!current()) co_return std::nullopt;
  if (isEditorCommand(command.name)) {
    // The host must be finished before the throw, because nothing after it runs; the returned
    // value is not needed.
    end(std::nullopt);
    // The field is "command" and not the name of an input, which tells this failure apart from a
    // refused amount or rate.
    throw commerce::PriceFieldError(key, "command");
  }
  host->showMessage(key);
  co_return end(std::nullopt);
}

std::vector<PublicationPreviewLine> publicationPreviewLines(const kit::Json& definition,
                                                            const kit::Json& reply,
                                                            const PricingTexts& texts) {
  std::vector<PublicationPreviewLine> lines;
  const auto line = [&lines](std::string text) { lines.push_back({.text = std::move(text)}); };
  // Counts and amounts in the language's figures ("12 000", "123,00 PLN").
  const std::string language = kit::intl::supportedLanguage(texts.language(), "en");
  // The order of the checks matters: text passes unchanged, null gives an empty string, and whole
  // numbers are tried before the general number branch so that they are not formatted as decimals.
  // Other JSON is written out as it stands.
  const auto numberText = [&language](const kit::Json& value) {
    if (value.isString()) return std::string(value.asString());
    if (value.isNull()) return std::string();
    if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value))
      return kit::intl::formatInteger(*whole, language);
    if (value.isNumber()) return kit::intl::formatDecimal(value.asDouble(), language);
    std::ostringstream out;
    out << value;
    return out.str();
  };
  const auto amountText = [&language](const kit::Money& amount) {
    return kit::intl::formatAmount(
        amount, language, {.currency = kit::intl::AmountCurrency::codeAfter, .languagePattern = true});
  };
  line(offerLabel(definition, texts));
  line(texts.text("version") + ": " + numberText(reply["revision"]));
  const bool free = textAt(definition, "chargeMode") == "free";
  const std::optional<std::string> billing = textAt(definition, "billingModel");
  // A free offer shows the word for free in place of its billing model, and its price list is
  // skipped further down.
  if (free) {
    line(texts.text("priceFree"));
  } else if (billing) {
    line(texts.textOrKey(*billing));
  }
  if (billing == "recurring") {
    // A missing period becomes an empty object, so the line is still written, only with empty
    // parts.
    const kit::Json period = mapOf(definition["period"]);
    line(numberText(period["count"]) + " " + texts.textOrKey(textAt(period, "unit").value_or("")));
  }
  // The line depends on the key being present, so a stored null still gives a line with an empty
  // number.
  if (definition.contains("unitsPerPack"))
    line(texts.text("units") + ": " + numberText(definition["unitsPerPack"]));
  if (billing == "credits") line(texts.text("creditCost") + ": " + numberText(definition["creditCost"]));
  if (!free) {
    for (const kit::Json& price : rowsOf(definition["prices"])) {
      // The tax facts follow the amount on the same line; without them the separator stays at the
      // end.
      const OfferPrice listed = listedOfferPrice(price);
      line(amountText(listed.amount) + " · " + textAt(price, "taxFacts").value_or(""));
    }
  }
  for (const kit::Json& price : rowsOf(definition["annualPrices"])) {
    const OfferPrice listed = listedOfferPrice(price);
    line(texts.text("planPriceYearly") + " · " + amountText(listed.amount));
  }
  if (textAt(definition, "kind") == "preset_variant") {
    lines.push_back({.kind = PublicationPreviewLine::Kind::heading, .text = texts.text("limits")});
    const kit::Json limits = mapOf(definition["limits"]);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLimits = {{
        {"maxUsers", "maxUsers"},
        {"maxEmployees", "priceEmployeeLimit"},
        {"maxCustomers", "maxCustomers"},
        {"maxDevices", "maxDevices"},
        {"maxProjects", "priceActiveProjectLimit"},
        {"maxResources", "priceResourceLimit"},
    }};
    for (const auto& [key, label] : kLimits) {
      // An absent limit is left out, while one present as null is shown as unlimited. The two
      // cases must stay apart, since null is a statement about the offer.
      if (!limits.contains(key)) continue;
      const kit::Json& value = limits[key];
      // This one label is read from the Polish, English or German texts, with German used for
      // every other language; the remaining labels come from `texts` directly.
      const std::string labelText = key == "maxResources" ? PricingTexts(texts.language() == "pl"   ? "pl"
                                                                         : texts.language() == "en" ? "en"
                                                                                                    : "de")
                                                                .text(label)
                                                          : texts.text(label);
      line(labelText + ": " + (value.isNull() ? texts.text("unlimited") : numberText(value)));
    }
    lines.push_back({.kind = PublicationPreviewLine::Kind::heading, .text = texts.text("modules")});
    // The module keys travel as data in a single line of their own kind and not as finished text.
    // Entries that are not text are skipped, and the line is added even when no key remains.
    PublicationPreviewLine chips{.kind = PublicationPreviewLine::Kind::modules};
    const kit::Json& keys = definition["moduleKeys"];
    for (const kit::Json& key : keys.elements()) {
      if (key.isString()) chips.moduleKeys.emplace_back(key.asString());
    }
    lines.push_back(std::move(chips));
  }
  if (std::optional<std::string> visibility = textAt(definition, "visibility")) {
    line(texts.textOrKey(*visibility));
  }
  return lines;
}

}  // namespace talvaris::platform_pricing
