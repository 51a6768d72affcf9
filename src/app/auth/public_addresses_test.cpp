// The addresses the signed-out screens build from their entry address: the public offer, its sign-in
// callback, the Google return address and the backend's auth settings address.
#include <gtest/gtest.h>

#include "kit/backend/url_encoding.h"
#include "src/app/auth/google_oauth.h"
#include "src/core/public_offer_selection.h"
#include "src/core/web_address.h"

namespace talvaris {
namespace {

// Checks how entry addresses are parsed, narrowed to what is accepted and rebuilt for sign-in. The
// offer tests share two ids and a host, and build their input through offerQuery() and offerOf(),
// so that a case differs from an accepted address in one respect. Refusals are expected as empty
// optionals, while accepted input is compared with the exact rebuilt address or its parts. The
// parser's own test comes first because the offer and redirect tests rely on it to read results.
constexpr const char* kOfferPrice = "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9";
constexpr const char* kOfferPreset = "11111111-2222-4333-8444-555555555555";
constexpr const char* kOfferHost = "app.talvaris.test";

// Gives an empty result both for text that does not parse and for an address that is not an offer,
// so a refusal seen through it does not tell which step refused.
std::optional<PublicOfferSelection> offerOf(const std::string& text) {
  std::optional<WebAddress> address = WebAddress::parse(text);
  if (!address) return std::nullopt;
  return PublicOfferSelection::fromEntry(*address);
}

// Has no leading "?", so callers choose the path and can append further parameters.
std::string offerQuery() {
  return std::string("priceVersionId=") + kOfferPrice + "&presetVersionId=" + kOfferPreset;
}

TEST(WebAddress, SplitsAndRebuildsAnAddress) {
  std::optional<WebAddress> a =
      WebAddress::parse("HTTPS://User@App.Talvaris.test:8443/a/b?x=1&y=%C5%81#frag");
  ASSERT_TRUE(a);
  // The scheme and host come out in lower case, while the user information keeps its capital
  // letter.
  EXPECT_EQ(a->scheme, "https");
  EXPECT_EQ(a->userInfo, "User");
  EXPECT_EQ(a->host, "app.talvaris.test");
  EXPECT_EQ(a->port, 8443);
  EXPECT_EQ(a->path, "/a/b");
  // %C5%81 is the UTF-8 encoding of "Ł": values are decoded when read, and toString() below must
  // encode them again.
  EXPECT_EQ(a->queryValues("y"), std::vector<std::string>{"Ł"});
  EXPECT_EQ(a->fragment, "frag");
  EXPECT_EQ(a->toString(), "https://User@app.talvaris.test:8443/a/b?x=1&y=%C5%81#frag");
  EXPECT_FALSE(WebAddress::parse("https://x.test/a b"));
  // 99999 lies above 65535, the highest port number.
  EXPECT_FALSE(WebAddress::parse("https://x.test:99999/"));
  // An address without scheme and host still parses, which the offer tests depend on for their
  // short entries.
  std::optional<WebAddress> relative = WebAddress::parse("/public-offer?a=1");
  ASSERT_TRUE(relative);
  EXPECT_TRUE(relative->scheme.empty());
  EXPECT_FALSE(relative->hasAuthority);
}

TEST(PublicOfferSelection, ReadsTheOfferOfAnEntry) {
  std::optional<PublicOfferSelection> upper = offerOf("/public-offer?" + offerQuery());
  ASSERT_TRUE(upper);
  // The id was given in capitals and is normalised to lower case, so differently written forms of
  // one UUID compare equal.
  EXPECT_EQ(upper->priceVersionId.value(), "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
  EXPECT_EQ(upper->presetVersionId.value(), kOfferPreset);
  struct Case {
    const char* name;
    std::string address;
  };
  // Each entry breaks one rule. The repeated id has the same value both times, which shows that
  // repetition itself is refused and not just a contradiction.
  const Case refused[] = {
      {"an id given twice", "/public-offer?" + offerQuery() + "&presetVersionId=" + kOfferPreset},
      {"a fragment", "/public-offer?" + offerQuery() + "#x"},
      {"another path", "/public-offer/?" + offerQuery()},
      {"a preset missing", std::string("/public-offer?priceVersionId=") + kOfferPrice},
      {"not a UUID", std::string("/public-offer?priceVersionId=abc&presetVersionId=") + kOfferPreset},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(offerOf(c.address));
  }
  EXPECT_EQ(upper->toUri("de"),
            "/public-offer?priceVersionId=0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9&presetVersionId=" +
                std::string(kOfferPreset) + "&lang=de");
  // An unsupported language is left out rather than replaced by a default, unlike in the legal
  // document addresses.
  EXPECT_EQ(upper->toUri("fr").find("lang"), std::string::npos);
}

TEST(PublicOfferSelection, LoginReturnAndCallback) {
  const std::string inner = "/public-offer?" + offerQuery();
  // Encoding keeps the inner "?" and "&" inside one returnTo value; unencoded, the second id would
  // become a parameter of the login address.
  const std::string encoded = kit::backend::percentEncode(inner);
  // Dereferences the parsed address unchecked, so the texts passed here must be parseable.
  auto returnOf = [](const std::string& text) { return publicOfferLoginReturn(*WebAddress::parse(text)); };
  // The inner address names no language, so the "pl" in the expected result comes from the login
  // address around it.
  EXPECT_EQ(returnOf("https://app.talvaris.test/login?lang=pl&returnTo=" + encoded),
            offerOf(inner)->toUri("pl"));
  EXPECT_TRUE(returnOf("/login?returnTo=" + encoded + "&x=" + std::string(600, 'a')))
      << "only returnTo is limited";
  // The 5 is the length of "&pad=". The inner address has 118 characters, so 389 letters are
  // added: 118 + 5 + 389 = 512.
  const std::string padded = inner + "&pad=" + std::string(512 - inner.size() - 5, 'a');
  // Guards the sum above; if the length were off, the two expectations below would no longer sit
  // on either side of the limit.
  ASSERT_EQ(padded.size(), 512u);
  // Encoding makes the text longer than 512, yet it is accepted, so the limit applies to the
  // decoded value. One more letter, 513 in all, is refused.
  EXPECT_TRUE(returnOf("/login?returnTo=" + kit::backend::percentEncode(padded)));
  EXPECT_FALSE(returnOf("/login?returnTo=" + kit::backend::percentEncode(padded + "a")));
  // The same offer behind a scheme and a foreign host is refused, so a sign-in cannot return to
  // another site.
  EXPECT_FALSE(returnOf("/login?returnTo=" + kit::backend::percentEncode("https://evil.test" + inner)));
  EXPECT_FALSE(returnOf("/login?returnTo=" + encoded + "&returnTo=" + encoded));

  // An offer entry in a language outside the three: neither address carries `lang`.
  std::optional<std::string> callback =
      publicOfferAuthenticationCallback(*WebAddress::parse(inner + "&lang=fr"), kOfferHost);
  ASSERT_TRUE(callback);
  std::optional<WebAddress> login = WebAddress::parse(*callback);
  EXPECT_EQ(login->scheme, "https");
  EXPECT_EQ(login->host, kOfferHost);
  EXPECT_EQ(login->path, "/login");
  EXPECT_TRUE(login->queryValues("lang").empty());
  EXPECT_EQ(login->singleQueryValue("returnTo"), offerOf(inner)->toUri(std::nullopt));
  // Both parts are needed for a callback: a valid offer in the entry here, and a non-empty host in
  // the next line.
  EXPECT_FALSE(publicOfferAuthenticationCallback(*WebAddress::parse("/public-offer?x=1"), kOfferHost));
  EXPECT_FALSE(publicOfferAuthenticationCallback(*WebAddress::parse(inner), ""));
}

TEST(GoogleOAuthRedirect, OnlyAWebEntryOnTheAppsOwnHostReturns) {
  // Exactly the longest token that is kept; the case with one extra character loses the token but
  // still gets an activation address.
  const std::string token512(512, 't');
  struct Case {
    const char* name;
    std::string entry;
    bool web;
    std::optional<std::string> expected;
  };
  // The first five cases yield no address at all, whereas the later ones drop just the unwanted
  // part. The rebuilt form is normalised: port 443 and the slash after "activate" disappear,
  // `lang` precedes the token, and "fr" is omitted. A returnTo survives for a path under /tools/,
  // but not for the account page or an absolute address.
  const Case cases[] = {
      {"desktop build", "https://app.talvaris.test/login", false, std::nullopt},
      {"another host", "https://evil.test/login", true, std::nullopt},
      {"port 8443", "https://app.talvaris.test:8443/login", true, std::nullopt},
      {"plain http", "http://app.talvaris.test/login", true, std::nullopt},
      {"user information", "https://a@app.talvaris.test/login", true, std::nullopt},
      {"explicit port 443", "https://app.talvaris.test:443/login?lang=fr", true,
       "https://app.talvaris.test/login"},
      {"activation with token and language",
       "https://app.talvaris.test/activate/?invitation_token=" + token512 + "&lang=de", true,
       "https://app.talvaris.test/activate?lang=de&invitation_token=" + token512},
      {"activation token too long", "https://app.talvaris.test/activate?invitation_token=" + token512 + "x",
       true, "https://app.talvaris.test/activate"},
      {"tools return kept", "https://app.talvaris.test/login?returnTo=%2Ftools%2Fsheet-metal%3Fx%3D1", true,
       "https://app.talvaris.test/login?returnTo=%2Ftools%2Fsheet-metal%3Fx%3D1"},
      {"account return dropped", "https://app.talvaris.test/login?returnTo=%2Faccount", true,
       "https://app.talvaris.test/login"},
      {"absolute return dropped",
       "https://app.talvaris.test/login?returnTo=https%3A%2F%2Fevil.test%2Ftools%2F", true,
       "https://app.talvaris.test/login"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(googleOAuthRedirect(c.entry, c.web, kOfferHost), c.expected);
  }
  // An offer entry returns through a returnTo value that holds the offer's own rebuilt address,
  // here without a language.
  std::optional<std::string> offer =
      googleOAuthRedirect("https://app.talvaris.test/public-offer?" + offerQuery(), true, kOfferHost);
  ASSERT_TRUE(offer);
  EXPECT_EQ(WebAddress::parse(*offer)->singleQueryValue("returnTo"),
            offerOf("/public-offer?" + offerQuery())->toUri(std::nullopt));
}

TEST(GoogleOAuthSettingsAddress, DerivedFromTheRestAddress) {
  // The /rest/v1 ending is exchanged for the settings path while scheme, host and port are kept.
  // Plain http passes for the loopback address but not for the public host below.
  EXPECT_EQ(googleOAuthSettingsAddress("https://abc.supabase.co/rest/v1"),
            "https://abc.supabase.co/auth/v1/settings");
  EXPECT_EQ(googleOAuthSettingsAddress("http://127.0.0.1:54321/rest/v1"),
            "http://127.0.0.1:54321/auth/v1/settings");
  EXPECT_FALSE(googleOAuthSettingsAddress("http://abc.supabase.co/rest/v1"));
  EXPECT_FALSE(googleOAuthSettingsAddress("https://u:p@abc.supabase.co/rest/v1"));
  // Another version in the path is not recognised, so no address is derived from it.
  EXPECT_FALSE(googleOAuthSettingsAddress("https://abc.supabase.co/rest/v2"));
}

}  // namespace
}  // namespace talvaris
