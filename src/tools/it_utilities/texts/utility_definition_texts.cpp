// The ten IT utilities, their guide pages and the texts of their screens and messages.
#include "src/tools/it_utilities/it_utility_definitions.h"

namespace talvaris::it_utilities {

namespace {

// Holds the module's constant data: the ten definitions, the guide page table and the fixed screen
// texts. makeDefinitions() runs once, behind the static in utilityDefinitions(), while the guide
// table is a constexpr array handed out as a span. Definitions and guide pages are tied together
// only by their key strings, so a key added or renamed in one table has to be changed in the
// other. The texts are views of string literals and can be kept or copied without regard to
// lifetime.
TextTriple same(std::string_view text) {
  return {text, text, text};
}

// The order of the push_back calls becomes the order of the keys, the search aliases and the
// tools, because all three are made by walking this vector. Positions inside a definition count
// too: the form sends its file groups by slot index, without slot names. A slot's last two fields
// are `optional` and `maxFiles`, so `false, 1` is a required slot for one file.
std::vector<UtilityDefinition> makeDefinitions() {
  std::vector<UtilityDefinition> d;
  // Only the third slot is optional, so the template and one environment are enough to enable the
  // run button. The unused slot still takes its place in the run input as an empty group: the
  // group sizes are then 1, 1, 0.
  d.push_back(
      {.key = "env_compare",
       .title = {"Porównaj pliki .env", "Compare .env files", ".env-Dateien vergleichen"},
       .description = {"Wykryj brakujące, dodatkowe i puste klucze. Raport pomija wartości.",
                       "Find missing, extra and blank keys. The report omits values.",
                       "Fehlende, zusätzliche und leere Schlüssel finden. Der Bericht enthält keine Werte."},
       .slots = {{{"Wzorzec", "Template", "Vorlage"}, false, 1},
                 {{"Środowisko 1", "Environment 1", "Umgebung 1"}, false, 1},
                 {{"Środowisko 2", "Environment 2", "Umgebung 2"}, true, 1}},
       .outputNames = {"env-comparison.json"},
       .searchAlias = "dotenv porownaj klucze konfiguracji srodowiska env compare missing keys",
       .options = {}});
  // The form starts with the first value of each option, here "utf-8" and "no", so reordering the
  // values changes the defaults. The value keys go into the run input while the labels are only
  // shown: rewording a label is harmless, but renaming a key changes what the engine receives. The
  // encoding names read the same in all three languages, hence same().
  d.push_back(
      {.key = "text_encoding",
       .title = {"Zmień kodowanie na UTF-8", "Convert text to UTF-8", "In UTF-8 konvertieren"},
       .description = {"Wybierz kodowanie pliku źródłowego. Zachowujemy polskie znaki i końce wierszy.",
                       "Select the source encoding to preserve characters and line endings.",
                       "Quellkodierung auswählen, damit Zeichen und Zeilenenden erhalten bleiben."},
       .slots = {{{"Plik tekstowy", "Text file", "Textdatei"}, false, 1}},
       .outputNames = {"utf8.txt", "utf8.csv", "utf8.tsv", "utf8.log"},
       .searchAlias = "polskie znaki krzaki kodowanie encoding utf8 cp1250 latin2 windows1250",
       .options = {{.key = "encoding",
                    .label = {"Kodowanie pliku", "Source encoding", "Quellkodierung"},
                    .values = {{"utf-8", same("UTF-8")},
                               {"windows-1250", same("Windows-1250")},
                               {"iso-8859-2", same("ISO-8859-2")},
                               {"utf-16le", same("UTF-16 LE")},
                               {"utf-16be", same("UTF-16 BE")}}},
                   {.key = "bom",
                    .label = {"Znacznik BOM", "BOM marker", "BOM-Markierung"},
                    .values = {{"no", {"Bez BOM", "No BOM", "Ohne BOM"}},
                               {"yes", {"Dodaj BOM", "Add BOM", "BOM hinzufügen"}}}}}});
  // The first slot takes up to 12 files and the manifest is optional, so three files without a
  // manifest give group sizes 3 and 0. The fileLimit text names 4 MiB per file and 12 MiB in
  // total, so three files of full size already use up the total, as do twelve of 1 MiB each.
  d.push_back(
      {.key = "file_checksums",
       .title = {"Sumy SHA-256 plików", "File SHA-256 checksums", "SHA-256-Dateiprüfsummen"},
       .description = {"Utwórz manifest sum lub wybierz istniejący manifest .sha256 do porównania.",
                       "Build a checksum manifest or select an existing .sha256 manifest to verify.",
                       "Prüfsummenmanifest erstellen oder ein .sha256-Manifest zum Vergleich auswählen."},
       .slots = {{{"Pliki do sprawdzenia", "Files to verify", "Dateien prüfen"}, false, 12},
                 {{"Manifest .sha256", ".sha256 manifest", ".sha256-Manifest"}, true, 1}},
       .outputNames = {"checksums.sha256", "checksum-report.json"},
       .searchAlias = "sha256 hash checksum suma kontrolna sprawdz integralnosc sha256sum",
       .options = {}});
  // Both directions share one slot, which is why its label names both formats. The "direction"
  // option alone tells the engine which way the user wants to convert, and it starts as
  // "to_ndjson".
  d.push_back(
      {.key = "json_ndjson",
       .title = same("JSON ↔ NDJSON"),
       .description =
           {"Zamień tablicę JSON na rekordy w osobnych wierszach lub odwrotnie. Zapis liczb pozostaje bez "
            "zmian.",
            "Convert a JSON array to one record per line or back. Numeric spellings are preserved.",
            "JSON-Array in einzelne Zeilen umwandeln oder umgekehrt. Zahlen bleiben unverändert."},
       .slots = {{{"JSON lub NDJSON", "JSON or NDJSON", "JSON oder NDJSON"}, false, 1}},
       .outputNames = {"records.ndjson", "records.json"},
       .searchAlias = "jsonl ndjson json lines konwertuj eksport rekordy newline",
       .options = {{.key = "direction",
                    .label = {"Kierunek", "Direction", "Richtung"},
                    .values = {{"to_ndjson", same("JSON → NDJSON")}, {"to_json", same("NDJSON → JSON")}}}}});
  // The description tells the user exactly what is left out of the new HAR. It is plain text with
  // no effect on the run, so it must be kept in step, in all three languages, with what the
  // engine's output really contains.
  d.push_back(
      {.key = "har_sanitizer",
       .title = {"HAR do udostępnienia", "Share HAR timings", "HAR-Zeiten teilen"},
       .description =
           {"Utwórz nowy HAR z czasami żądań. Adresy, nagłówki, ciasteczka i treści są pomijane.",
            "Build a fresh HAR with request timings. URLs, headers, cookies and bodies are omitted.",
            "Eine neue HAR-Datei mit Anfragezeiten erstellen. Adressen, Header, Cookies und Inhalte "
            "entfallen."},
       .slots = {{{"Plik HAR", "HAR file", "HAR-Datei"}, false, 1}},
       .outputNames = {"timings-only.har"},
       .searchAlias = "har usun dane sesji wyczysc anonimizuj sanitizuj network timing cookies headers",
       .options = {}});
  // Group 0 is the path list and group 1 the rules. Both are required, so the run button stays
  // disabled until each has a file. The second label is a file name and needs no translation.
  d.push_back(
      {.key = "gitignore_tester",
       .title = {"Sprawdź reguły .gitignore", "Test .gitignore rules", ".gitignore-Regeln testen"},
       .description = {"Wczytaj listę ścieżek względem repozytorium i reguły z głównego .gitignore.",
                       "Load repository-relative paths and the root .gitignore rules.",
                       "Repository-relative Pfade und die Regeln der .gitignore im Stammordner laden."},
       .slots = {{{"Lista ścieżek", "Path list", "Pfadliste"}, false, 1}, {same(".gitignore"), false, 1}},
       .outputNames = {"gitignore-report.json"},
       .searchAlias = "git ignore zignoruj sprawdz dopasowanie negate patterns rules check-ignore",
       .options = {}});
  // A patch by RFC 6902 is itself a JSON document, an array of operations, so the two files cannot
  // be told apart by format. Only the slot position says which is which: the document is group 0,
  // the operations are group 1.
  d.push_back(
      {.key = "json_patch",
       .title = {"Zastosuj JSON Patch", "Apply JSON Patch", "JSON Patch anwenden"},
       .description =
           {"Zastosuj operacje RFC 6902. Pobranie jest dostępne po przejściu całej listy.",
            "Apply RFC 6902 operations. Download after the entire operation list has passed.",
            "RFC-6902-Operationen anwenden. Der Download ist nach erfolgreicher Prüfung aller Schritte "
            "verfügbar."},
       .slots = {{{"Dokument JSON", "JSON document", "JSON-Dokument"}, false, 1},
                 {{"Operacje Patch", "Patch operations", "Patch-Operationen"}, false, 1}},
       .outputNames = {"patched.json"},
       .searchAlias = "json patch rfc6902 dodaj usun zmien test replace add remove json pointer",
       .options = {}});
  // A schema is JSON as well, so again the position decides: data first, schema second. As for the
  // rule on references, one such as "#/$defs/item" points into the same file, while one that names
  // another document does not.
  d.push_back(
      {.key = "json_schema_validate",
       .title = {"Sprawdź JSON według schematu", "Validate JSON against a schema", "JSON mit Schema prüfen"},
       .description =
           {"Sprawdź dokument według obsługiwanych reguł JSON Schema 2020-12. Odwołania muszą być "
            "wewnątrz pliku.",
            "Check a document with supported JSON Schema 2020-12 rules. References must stay in the file.",
            "Ein Dokument mit unterstützten JSON-Schema-Regeln 2020-12 prüfen. Verweise bleiben in der "
            "Datei."},
       .slots = {{{"Dane JSON", "JSON data", "JSON-Daten"}, false, 1},
                 {{"Schemat JSON", "JSON schema", "JSON-Schema"}, false, 1}},
       .outputNames = {"json-schema-report.json"},
       .searchAlias = "json schema walidator zgodnosc draft 2020-12 schemat validate local",
       .options = {}});
  // The smallest shape a definition has here: one required file and no options. The run button
  // becomes available as soon as that file is picked, and the input's "options" object is empty.
  d.push_back({.key = "ical_validate",
               .title = {"Sprawdź kalendarz ICS", "Check an ICS calendar", "ICS-Kalender prüfen"},
               .description = {"Sprawdź wymagane pola zdarzeń, daty i deklaracje stref czasowych.",
                               "Check required event fields, dates and timezone declarations.",
                               "Pflichtfelder, Termine und Zeitzonendeklarationen prüfen."},
               .slots = {{{"Kalendarz ICS", "ICS calendar", "ICS-Kalender"}, false, 1}},
               .outputNames = {"ical-report.json"},
               .searchAlias = "ics ical icalendar kalendarz zdarzenia import timezone validate rfc5545",
               .options = {}});
  // Both slots take the same kind of file, so the order carries the meaning: group 0 is the
  // earlier metadata and group 1 the later. Swapping the slots would turn the direction of the
  // comparison round.
  d.push_back({.key = "saml_metadata_diff",
               .title = {"Porównaj metadane SAML", "Compare SAML metadata", "SAML-Metadaten vergleichen"},
               .description =
                   {"Porównaj adresy usług i odciski certyfikatów SP lub IdP przed zmianą SSO.",
                    "Compare SP or IdP service locations and certificate fingerprints before an SSO change.",
                    "SP- oder IdP-Dienstadressen und Zertifikatsfingerabdrücke vor einer SSO-Änderung "
                    "vergleichen."},
               .slots = {{{"Poprzedni XML", "Previous XML", "Vorherige XML-Datei"}, false, 1},
                         {{"Nowy XML", "New XML", "Neue XML-Datei"}, false, 1}},
               .outputNames = {"saml-change-report.json"},
               .searchAlias = "saml metadata metadane sso idp sp rollover fingerprint certyfikat porownaj",
               .options = {}});
  // The vector is complete here and is not changed afterwards. That matters because
  // findUtilityDefinition() hands out pointers to its elements, which would dangle if a later
  // push_back made the vector grow.
  return d;
}

constexpr ToolGuidePage kGuidePages[] = {
    {"env_compare", "/narzedzia/porownaj-pliki-env", "/en/narzedzia/compare-env-files",
     "/de/narzedzia/env-dateien-vergleichen"},
    {"text_encoding", "/narzedzia/konwertuj-kodowanie-do-utf8", "/en/narzedzia/convert-text-encoding-to-utf8",
     "/de/narzedzia/textkodierung-in-utf8-konvertieren"},
    {"file_checksums", "/narzedzia/sumy-kontrolne-sha256", "/en/narzedzia/file-sha256-checksums",
     "/de/narzedzia/sha256-dateipruefsummen"},
    {"json_ndjson", "/narzedzia/json-do-ndjson-i-odwrotnie", "/en/narzedzia/json-to-ndjson-and-back",
     "/de/narzedzia/json-in-ndjson-und-zurueck"},
    {"har_sanitizer", "/narzedzia/oczysc-har-do-udostepnienia", "/en/narzedzia/sanitize-har-for-sharing",
     "/de/narzedzia/har-zum-teilen-bereinigen"},
    {"gitignore_tester", "/narzedzia/tester-gitignore", "/en/narzedzia/gitignore-tester",
     "/de/narzedzia/gitignore-tester"},
    {"json_patch", "/narzedzia/zastosuj-json-patch", "/en/narzedzia/apply-json-patch",
     "/de/narzedzia/json-patch-anwenden"},
    {"json_schema_validate", "/narzedzia/walidator-json-schema", "/en/narzedzia/json-schema-validator",
     "/de/narzedzia/json-schema-validator"},
    {"ical_validate", "/narzedzia/sprawdz-plik-ics", "/en/narzedzia/validate-ics-file",
     "/de/narzedzia/ics-datei-pruefen"},
    {"saml_metadata_diff", "/narzedzia/porownaj-metadane-saml", "/en/narzedzia/compare-saml-metadata",
     "/de/narzedzia/saml-metadaten-vergleichen"},
};

}  // namespace

const std::vector<UtilityDefinition>& utilityDefinitions() {
  // A function-local static is built on the first call, and the language makes that safe when
  // several threads call at once. It also lets other static data, such as the key list and the
  // tool list, be built from the definitions without depending on the initialization order between
  // source files.
  static const std::vector<UtilityDefinition> definitions = makeDefinitions();
  return definitions;
}

std::span<const ToolGuidePage> itUtilityGuidePages() {
  // The array has static storage, so the span stays valid after the return. Its length comes from
  // the array type, so a new row needs no count to be updated.
  return kGuidePages;
}

const UtilityTexts& utilityTexts() {
  // Designated initializers must follow the order in which UtilityTexts declares its members,
  // otherwise this does not compile. A member left out would compile and be an empty text in every
  // language. The names browserUnavailable, invalidOutput and invalidInput are spelled like the
  // error codes used by the tool and its form, so a rename has to consider both. The limits in
  // fileLimit are written out by hand in each language and do not follow a change of the numbers
  // elsewhere.
  static const UtilityTexts texts{
      .fileCount = {"Sprawdź liczbę plików w polach.", "Check the number of files in each field.",
                    "Dateianzahl pro Feld prüfen."},
      .fileLimit = {"Limit to 4 MiB na plik i 12 MiB łącznie.",
                    "The limit is 4 MiB per file and 12 MiB in total.",
                    "Das Limit beträgt 4 MiB je Datei und 12 MiB insgesamt."},
      .manifestSlot = {"Plik .sha256 wybierz w polu manifestu.",
                       "Select the .sha256 file in the manifest field.",
                       "Die .sha256-Datei im Manifest-Feld auswählen."},
      .utilityTimeout = {"Minął limit czasu. Spróbuj z mniejszym plikiem.",
                         "Time limit reached. Try a smaller file.",
                         "Zeitlimit erreicht. Eine kleinere Datei versuchen."},
      .browserUnavailable = {"Odśwież stronę uruchomionego warsztatu.", "Reload the running workshop.",
                             "Die aktive Werkstatt neu laden."},
      .invalidOutput = {"Nie udało się przygotować pliku wynikowego.",
                        "The output file could not be prepared.",
                        "Die Ergebnisdatei konnte nicht erstellt werden."},
      .invalidInput = {"Sprawdź wybrane pliki i ustawienia.", "Check the selected files and settings.",
                       "Ausgewählte Dateien und Einstellungen prüfen."},
      .download = {"Pobierz", "Download", "Herunterladen"},
      .preview = {"Podgląd wyniku", "Result preview", "Ergebnisvorschau"},
      .processedHere =
          {"Pliki są przetwarzane w tej karcie. Pobierz wynik przed jej zamknięciem.",
           "Files are processed in this tab. Download the result before closing it.",
           "Dateien werden in diesem Tab verarbeitet. Ergebnis vor dem Schließen herunterladen."},
      .guide = {"Poradnik", "Guide", "Anleitung"},
      .chooseFile = {"Wybierz plik", "Choose file", "Datei auswählen"},
      .removeFiles = {"Usuń pliki", "Remove files", "Dateien entfernen"},
      .run = {"Uruchom", "Run", "Starten"},
  };
  return texts;
}

}  // namespace talvaris::it_utilities
