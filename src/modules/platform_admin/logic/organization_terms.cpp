// The details page's formatters.
#include "src/modules/platform_admin/logic/organization_terms.h"

#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
#include "kit/intl/number_format.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "kit/time/time_zone.h"

namespace talvaris::platform_admin {
namespace {

// Turns a commercial terms snapshot and a company into label and value rows for the details page.
// The snapshot is loosely typed JSON, so commercialTermsRows passes each field to a formatter, or
// to a function that picks a text key which is then looked up. Values that are absent or of an
// unexpected kind mostly end as this dash, a general label or their JSON text.
constexpr const char* kDash = "—";

std::string jsonText(const kit::Json& value) {
  // A text is taken without the quotes that its JSON form would add.
  if (value.isString()) return std::string(value.asString());
  return kit::json::compact(value);
}

std::string optionalText(const std::optional<std::string>& value) {
  return value ? *value : kDash;
}

const char* statusKey(ServiceCompanyStatus status) {
  switch (status) {
    case ServiceCompanyStatus::pendingApproval:
      return "statusPendingApproval";
    case ServiceCompanyStatus::active:
      return "adminOrgStatusActive";
    case ServiceCompanyStatus::suspended:
      return "statusSuspended";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers that
  // check enum switches can warn when a new status is not handled.
  return "statusPendingApproval";
}

}  // namespace

std::string formatTermsNumber(const kit::Json& number, std::string_view language) {
  // A number without exact digits is not turned into a decimal; it is shown as JSON writes it,
  // without the language's formatting.
  if (!number.hasExactDigits()) return kit::json::compact(number);
  const kit::Decimal value = kit::json::decimalValue(number, "number");
  return kit::intl::formatDecimalAllDigits(value, language, {.groupFromFourDigits = true});
}

std::string formatTermsPrice(const TermsPrice& price, const kit::Json& currency, std::string_view language) {
  std::string shown =
      price.exact ? kit::intl::formatAmount(*price.exact, language, kTermsPriceShown) : price.written;
  shown += ' ';
  if (!currency.isNull()) shown += jsonText(currency);
  // The space was added before the currency was looked at, so with a null or empty currency it is
  // left at the end: "10 " becomes "10".
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t' || shown.back() == '\n'))
    shown.pop_back();
  return shown;
}

std::string formatTermsOptionalDate(const kit::Json& value, std::string_view language) {
  if (!value.isString()) return kDash;
  const std::string_view text = value.asString();
  // Text that cannot be parsed is reported by exceptions, and both kinds end as a dash, so a bad
  // date costs its own row and not the whole table.
  try {
    // Ten characters is the length of a plain year-month-day date. It has no time zone, so it must
    // not be shifted by one.
    if (text.size() == 10) return kit::intl::formatDate(kit::parseIsoDate(text), "yMd", language);
    const kit::DateTime time = kit::parseIso8601(text);
    // A time given in UTC is also shown in UTC, which keeps the day as written: midnight on the
    // 1st stays the 1st, where a zone behind UTC would show the day before.
    return time.isUtc() ? kit::intl::formatDateTime(time, "yMd", language, kit::TimeZone::utc())
                        : kit::intl::formatDateTime(time, "yMd", language);
  } catch (const kit::FormatError&) {
    return kDash;
  } catch (const kit::ArgumentError&) {
    return kDash;
  }
}

std::string_view offerTypeKey(const kit::Json& offerType, bool betaFullAccess) {
  const std::string_view type = offerType.isString() ? offerType.asString() : std::string_view();
  // The beta flag wins over the type, so "standard" with the flag set is still shown as beta. A
  // type that is not a text was read as empty and falls through to the general key.
  if (betaFullAccess || type == "beta") return "adminOrgOfferBeta";
  if (type == "early_access") return "adminOrgOfferEarlyAccess";
  if (type == "legacy") return "adminOrgOfferLegacy";
  if (type == "standard") return "adminOrgOfferStandard";
  return "adminOrgOfferOrganization";
}

std::string_view accessStatusKey(const kit::Json& accessStatus) {
  const std::string_view status = accessStatus.isString() ? accessStatus.asString() : std::string_view();
  if (status == "paid_active") return "adminOrgAccessPaidActive";
  if (status == "suspended") return "adminOrgAccessSuspended";
  // Any other status, including null or a number, is labelled unknown.
  return "adminOrgAccessStatusUnknown";
}

std::vector<TermsRow> commercialTermsRows(const kit::Json& snapshot, const PlatformAdminTexts& texts,
                                          std::string_view language) {
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const bool beta = snapshot["betaFullAccess"] == kit::Json(true);
  // A plan with neither name nor code is shown as "— (—)".
  const auto textOr = [](const kit::Json& v) { return v.isNull() ? std::string(kDash) : jsonText(v); };
  // The order of the checks matters: beta shows unlimited even when the snapshot holds a number,
  // and only null means no limit. A limit of 0 is therefore shown as 0.
  const auto limit = [&](const char* key) {
    const kit::Json& v = snapshot[key];
    if (beta) return t("adminOrgUnlimitedBeta");
    if (v.isNumber()) return formatTermsNumber(v, language);
    if (!v.isNull()) return jsonText(v);
    return t("adminOrgNoLimit");
  };
  // No price here is not an error: the row then says that it is still to be agreed.
  const std::optional<TermsPrice> price = termsFinalPrice(snapshot);
  return {
      {t("adminOrgAccessType"), t(offerTypeKey(snapshot["offerType"], beta))},
      {t("adminOrgBasePlan"),
       textOr(snapshot["basePlanName"]) + " (" + textOr(snapshot["basePlanCode"]) + ")"},
      {t("adminOrgAccessStatus"), t(accessStatusKey(snapshot["accessStatus"]))},
      {t("adminOrgFullAccess"), t(beta ? "adminOrgYesBeta" : "adminOrgNo")},
      {t("adminOrgValidFrom"), formatTermsOptionalDate(snapshot["validFrom"], language)},
      {t("adminOrgValidTo"), formatTermsOptionalDate(snapshot["validUntil"], language)},
      {t("adminOrgMaxUsers"), limit("maxActiveOrganizationUsers")},
      {t("adminOrgMaxCustomers"), limit("maxActiveCustomers")},
      {t("adminOrgMaxDevices"), limit("maxActiveDevices")},
      {t("adminOrgFinalPrice"),
       price ? formatTermsPrice(*price, snapshot["currency"], language) : t("adminOrgToAgree")},
  };
}

// The name is shown as stored, even when empty, while an absent email, phone or tax number becomes
// a dash. The status goes through statusKey, so the row holds a translated label.
std::vector<TermsRow> organizationDataRows(const ServiceCompany& company, const PlatformAdminTexts& texts) {
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  return {{t("adminOrgName"), company.name},
          {t("columnEmail"), optionalText(company.email)},
          {t("adminOrgPhone"), optionalText(company.phone)},
          {t("adminOrgTaxNumber"), optionalText(company.taxNumber)},
          {t("columnStatus"), t(statusKey(company.status))}};
}

}  // namespace talvaris::platform_admin
