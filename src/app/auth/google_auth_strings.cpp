// The Google sign-in texts.
#include "src/app/auth/google_auth_strings.h"

#include "kit/core/errors.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

namespace {

struct GoogleAuthRow {
  const char* key;
  const char* pl;
  const char* en;
  const char* de;
};

// "unsupported" is written around the host: the host stands between the two halves.
constexpr GoogleAuthRow kGoogleAuthRows[] = {
    {"accountHint", "Logowanie dotyczy konta osobistego. Organizacje i zaproszenia wybierzesz osobno.",
     "Sign-in is for your personal account. Organizations and invitations are selected separately.",
     "Die Anmeldung gilt für Ihr persönliches Konto. Organisationen und Einladungen wählen Sie separat."},
    {"browserNotOpened", "Nie udało się otworzyć logowania Google. Spróbuj ponownie.",
     "Google sign-in could not be opened. Try again.",
     "Die Google-Anmeldung konnte nicht geöffnet werden. Versuchen Sie es erneut."},
    {"cancelled", "Logowanie Google zostało anulowane. Możesz spróbować ponownie.",
     "Google sign-in was cancelled. You can try again.",
     "Die Google-Anmeldung wurde abgebrochen. Sie können es erneut versuchen."},
    {"checking", "Sprawdzanie logowania Google…", "Checking Google sign-in…",
     "Google-Anmeldung wird geprüft…"},
    {"continue", "Kontynuuj z Google", "Continue with Google", "Mit Google fortfahren"},
    {"legal",
     "Przed kontynuowaniem przeczytaj:", "Before continuing, read:", "Lesen Sie vor dem Fortfahren:"},
    {"notConfigured", "Logowanie Google nie jest jeszcze skonfigurowane. Możesz użyć adresu e-mail i hasła.",
     "Google sign-in is not configured yet. You can use email and password.",
     "Die Google-Anmeldung ist noch nicht eingerichtet. Sie können E-Mail und Passwort verwenden."},
    {"privacy", "Polityka prywatności", "Privacy policy", "Datenschutzerklärung"},
    {"redirectStarted", "Dokończ logowanie w Google. Konto zostanie sprawdzone po powrocie.",
     "Complete sign-in with Google. Your account will be checked when you return.",
     "Schließen Sie die Anmeldung bei Google ab. Ihr Konto wird nach der Rückkehr geprüft."},
    {"retry", "Sprawdź ponownie", "Check again", "Erneut prüfen"},
    {"sessionChanged", "Sesja zmieniła się. Otwórz ponownie ekran logowania.",
     "The session changed. Reopen the sign-in screen.",
     "Die Sitzung wurde geändert. Öffnen Sie die Anmeldeseite erneut."},
    {"terms", "Regulamin", "Terms of use", "Nutzungsbedingungen"},
    {"unavailable",
     "Nie udało się sprawdzić lub rozpocząć logowania Google. Spróbuj ponownie albo użyj e-maila i hasła.",
     "Google sign-in could not be checked or started. Try again or use email and password.",
     "Die Google-Anmeldung konnte nicht geprüft oder gestartet werden. Versuchen Sie es erneut oder "
     "verwenden Sie E-Mail und Passwort."},
};

constexpr GoogleAuthRow kGoogleUnsupportedHalves = {
    "unsupported", "Logowanie Google jest dostępne w przeglądarce na |. Tutaj możesz użyć e-maila i hasła.",
    "Google sign-in is available in the browser at |. Here you can use email and password.",
    "Die Google-Anmeldung ist im Browser auf | verfügbar. Hier können Sie E-Mail und Passwort verwenden."};

// Without a configured web application there is no address to name.
constexpr GoogleAuthRow kGoogleUnsupportedNoHost = {
    "unsupported", "Logowanie Google jest dostępne w przeglądarce. Tutaj możesz użyć e-maila i hasła.",
    "Google sign-in is available in the browser. Here you can use email and password.",
    "Die Google-Anmeldung ist im Browser verfügbar. Hier können Sie E-Mail und Passwort verwenden."};

const char* pickGoogleText(const GoogleAuthRow& row, const std::string& language) {
  return language == "pl" ? row.pl : language == "de" ? row.de : row.en;
}

}  // namespace

std::string GoogleAuthStrings::languageOf(kit::ui::BuildContext& context) {
  std::optional<std::string> language = scopeLanguageCode(context);
  return language ? *language : std::string("en");
}

std::string GoogleAuthStrings::text(std::string_view key) const {
  if (key == kGoogleUnsupportedHalves.key) {
    if (webAppHost_.empty()) return pickGoogleText(kGoogleUnsupportedNoHost, language_);
    std::string pattern = pickGoogleText(kGoogleUnsupportedHalves, language_);
    const std::size_t bar = pattern.find('|');
    return pattern.substr(0, bar) + webAppHost_ + pattern.substr(bar + 1);
  }
  for (const GoogleAuthRow& row : kGoogleAuthRows) {
    if (key == row.key) return pickGoogleText(row, language_);
  }
  throw kit::ArgumentError("GoogleAuthStrings has no key " + std::string(key));
}

}  // namespace talvaris
