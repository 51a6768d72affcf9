// The tools SDK's message table.
#include "src/tools_sdk/tool_localization.h"

#include "kit/intl/language.h"

namespace talvaris {

namespace {

// clang-format off
constexpr ToolMessageRow kToolMessages[] = {
    {"host.related", "Powiązane narzędzia", "Related tools", "Weitere Werkzeuge"},
    {"tool.capability.unavailable", "Usługa wyników jest niedostępna.", "The result service is unavailable.", "Der Ergebnisdienst ist nicht verfügbar."},
    {"tool.capability.pending", "Wynik jest nadal przygotowywany. Przed ponowieniem sprawdź historię wyników.", "The result is still being prepared. Check your result history before retrying.", "Das Ergebnis wird noch erstellt. Prüfen Sie vor einem erneuten Versuch Ihren Ergebnisverlauf."},
    {"tool.capability.invalid_receipt", "Nie udało się potwierdzić wyniku. Sprawdź historię wyników.", "The result could not be verified. Check your result history.", "Das Ergebnis konnte nicht bestätigt werden. Prüfen Sie den Ergebnisverlauf."},
    {"tool.capability.not_delivered", "Wynik nie został dostarczony. Sprawdź jego stan w swoich wynikach.", "The result has not been delivered. Check its status in your results.", "Das Ergebnis wurde nicht bereitgestellt. Prüfen Sie seinen Status in Ihren Ergebnissen."},
    {"tool.capability.artifact_mismatch", "Pobrany plik nie przeszedł kontroli spójności. Pobierz go ponownie ze swoich wyników.", "The downloaded file failed its integrity check. Download it again from your results.", "Die Integritätsprüfung der Datei ist fehlgeschlagen. Laden Sie sie erneut aus Ihren Ergebnissen herunter."},
    {"host.archive", "Zapisz w moich wynikach", "Save in my results", "In meinen Ergebnissen speichern"},
    {"tool.effect.archived", "Zapisano w Twoich wynikach.", "Saved in your results.", "In Ihren Ergebnissen gespeichert."},
    {"tool.effect.archive_failed", "Wynik jest poprawny, ale nie udało się go zapisać. Spróbuj ponownie.", "The result is valid, but it could not be saved. Try again.", "Das Ergebnis ist gültig, konnte aber nicht gespeichert werden. Versuchen Sie es erneut."},
    {"host.navigation.account", "Konto", "Account", "Konto"},
    {"host.navigation.website", "Strona", "Website", "Website"},
    {"host.catalog.title", "Narzędzia Talvaris", "Talvaris Tools", "Talvaris-Werkzeuge"},
    {"host.catalog.description", "Niezależne narzędzia, które nie wymagają organizacji.", "Independent tools that do not require an organization.", "Unabhängige Werkzeuge ohne Organisationskontext."},
    {"host.catalog.empty", "Brak dostępnych narzędzi.", "No tools are available.", "Keine Werkzeuge verfügbar."},
    {"host.not_found.title", "Nie znaleziono narzędzia", "Tool not found", "Werkzeug nicht gefunden"},
    {"host.not_found.body", "To narzędzie nie istnieje w tej wersji.", "This tool does not exist in this version.", "Dieses Werkzeug gibt es in dieser Version nicht."},
    {"host.cancel", "Anuluj", "Cancel", "Abbrechen"},
    {"host.cancelled", "Operacja została anulowana.", "The operation was cancelled.", "Der Vorgang wurde abgebrochen."},
    {"tool.input.too_large", "Dane wejściowe są zbyt duże.", "The input is too large.", "Die Eingabe ist zu groß."},
    {"tool.input.invalid_json", "Dane wejściowe zawierają nieobsługiwaną wartość.", "The input contains unsupported data.", "Die Eingabe enthält einen nicht unterstützten Wert."},
    {"tool.run.failed", "Nie udało się zakończyć działania. Spróbuj ponownie.", "The tool could not finish. Try again.", "Das Werkzeug konnte nicht abgeschlossen werden."},
    {"tool.effect.integration_failed", "Wynik jest poprawny, ale nie udało się wysłać go do integracji.", "The result is valid, but it could not be sent to the integration.", "Das Ergebnis ist gültig, konnte aber nicht übertragen werden."},
    {"tool.effect.export_failed", "Wynik jest poprawny, ale nie udało się przygotować pliku.", "The result is valid, but the download could not be prepared.", "Das Ergebnis ist gültig, die Datei konnte aber nicht erstellt werden."},
    {"tool.unavailable.contract", "Ta wersja kontraktu narzędzia nie jest obsługiwana.", "This tool contract is not supported.", "Dieser Werkzeugvertrag wird nicht unterstützt."},
    {"tool.unavailable.service", "Wymagana usługa hosta jest niedostępna.", "A required host service is unavailable.", "Ein erforderlicher Hostdienst fehlt."},
    {"tool.unavailable.session", "Zaloguj się, aby użyć tego narzędzia.", "Sign in to use this tool.", "Melden Sie sich an, um das Werkzeug zu verwenden."},
    {"tool.unavailable.session_changed", "Sesja się zmieniła. Uruchom narzędzie ponownie.", "The session changed. Start again.", "Die Sitzung hat sich geändert. Starten Sie erneut."},
    {"tool.unavailable.access", "To narzędzie jest niedostępne.", "This tool is unavailable.", "Dieses Werkzeug ist nicht verfügbar."},
    {"tool.message.fallback", "Nie udało się wykonać operacji.", "The operation could not be completed.", "Der Vorgang konnte nicht abgeschlossen werden."},
};
// clang-format on

enum class Column { pl, en, de };

// Picks one language cell of a row. English sits after the switch, so a value outside the listed
// cases also reads it and every path returns.
std::string_view textIn(const ToolMessageRow& row, Column column) {
  switch (column) {
    case Column::pl:
      return row.pl;
    case Column::de:
      return row.de;
    case Column::en:
      break;
  }
  return row.en;
}

// Scans the table from the top, so with a duplicated key the first row wins. The returned view
// points at the table's own text and is usable only as long as that text is.
std::string_view lookup(std::span<const ToolMessageRow> table, std::string_view key, Column column) {
  for (const auto& row : table) {
    if (row.key == key) return textIn(row, column);
  }
  // Empty stands both for a missing key and, from the line above, for a row whose cell in this
  // column is blank; the caller treats the two alike.
  return {};
}

}  // namespace

// The table has static storage, so the span can be kept for the program's whole life.
std::span<const ToolMessageRow> toolMessageTable() {
  return kToolMessages;
}

// Runs the overload below over the SDK's own table. That table has the fallback row in all three
// languages, so an unknown key still gives a sentence and not an empty string.
std::string localizeToolMessage(std::string_view key, std::string_view locale) {
  return localizeToolMessage(kToolMessages, key, locale);
}

// Resolves a key in up to three steps: the locale's language, then English, then the general
// fallback message in the locale's language. With the SDK's table, "host.cancel" gives "Abbrechen"
// for German and "Cancel" for French, while an unknown key gives "Der Vorgang konnte nicht
// abgeschlossen werden." for German. The result is a copy, so it doesn't depend on the table's
// lifetime.
std::string localizeToolMessage(std::span<const ToolMessageRow> table, std::string_view key,
                                std::string_view locale) {
  // Only the language part decides, so regional variants of one language share a column.
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  // Polish and German have columns of their own; every other language reads English.
  const Column column = language == "pl" ? Column::pl : language == "de" ? Column::de : Column::en;
  std::string_view text = lookup(table, key, column);
  // Covers a row that exists but lacks this translation. For a key that is absent altogether this
  // second scan comes back empty too, and for English it repeats the first one.
  if (text.empty()) text = lookup(table, key, Column::en);
  // The fallback row is looked up in the table passed in, not in the SDK's own. A caller's table
  // needs its own "tool.message.fallback" row with all three texts filled, since no English retry
  // follows here; otherwise an unknown key ends as an empty string.
  if (text.empty()) text = lookup(table, "tool.message.fallback", column);
  return std::string(text);
}

}  // namespace talvaris
