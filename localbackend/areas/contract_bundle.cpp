// The stand-in's contract bundle: the draft's text from the test template, its PDF and DOCX files and the
// bundle manifest.
#include "localbackend/areas/contract_bundle.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/contract_creator.h"
#include "localbackend/areas/pdf_font.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/contracts_b2b/contract_template.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;

// Turns a validated contract input into a PDF, a DOCX and a manifest describing both. Each of the
// two render functions checks the input's shape, hashes its canonical JSON against the caller's
// hash, and only then lays out text. The form's draft fills the placeholders of the test template,
// while the creator's document gets its lines from its preview. Both end in the same list of
// lines, which feeds the PDF and DOCX writers, so the two files carry the same text. The manifest
// is built last because it hashes the finished file bytes.
constexpr const char* kPdfMime = "application/pdf";
constexpr const char* kDocxMime = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

// --- Canonical JSON ---------------------------------------------------------------------------------------

void appendCanonicalText(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // The unsigned copy matters where char is signed: the bytes of a letter such as ł would be
    // negative there, pass the test below 0x20 and be escaped instead of copied.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// UTF-16 code units of a UTF-8 key, for the canonical member order.
std::u16string utf16Of(std::string_view text) {
  // Sorting by UTF-8 bytes would differ for characters beyond U+FFFF. U+1F600 starts with byte
  // 0xF0 and follows U+FF01 (0xEF) in byte order, but its first UTF-16 unit 0xD83D comes before
  // 0xFF01. The units serve only for comparison; the key itself is written from its original
  // bytes.
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = c;
    std::size_t n = 1;
    // The bounds test keeps a sequence cut off at the end of the key from being read past its end.
    // Such a lead byte falls through and counts as one unit of its own value.
    if (c >= 0xF0 && i + 3 < text.size()) {
      cp = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
           (text[i + 3] & 0x3Fu);
      n = 4;
    } else if (c >= 0xE0 && i + 2 < text.size()) {
      cp = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < text.size()) {
      cp = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      n = 2;
    }
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair. For U+1F600 the remainder is 0xF600, whose
      // upper part 0x3D gives 0xD83D and whose lower ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return units;
}

// Recurses through the value and appends to one shared string, without any whitespace. Object
// members are sorted at every level, while array elements keep their order because it carries
// meaning. Numbers, booleans and null take the library's compact form.
void appendCanonical(std::string& out, const Json& value) {
  if (value.isObject()) {
    // Pointers are sorted rather than members, so the caller's value stays untouched and no
    // subtree is copied.
    std::vector<const kit::JsonMember*> members;
    for (const kit::JsonMember& member : value.members()) members.push_back(&member);
    std::sort(members.begin(), members.end(), [](const kit::JsonMember* a, const kit::JsonMember* b) {
      return utf16Of(a->key) < utf16Of(b->key);
    });
    out += '{';
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0) out += ',';
      appendCanonicalText(out, members[i]->key);
      out += ':';
      appendCanonical(out, members[i]->value);
    }
    out += '}';
  } else if (value.isArray()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      appendCanonical(out, value[i]);
    }
    out += ']';
  } else if (value.isString()) {
    appendCanonicalText(out, value.asString());
  } else {
    out += kit::json::compact(value);
  }
}

// --- The draft's text
// ---------------------------------------------------------------------------------------

std::string text(const Json& value) {
  // A value of another type, such as null or a number, gives an empty string instead of an error.
  // Numbers therefore have to go through the compact JSON form, as the day counts in contractLines
  // do.
  return value.isString() ? std::string(value.asString()) : std::string();
}

// The template with its {placeholders} filled from the draft, one line a line.
std::vector<std::string> contractLines(const Json& draft) {
  const Json& parties = draft["parties"];
  const Json& term = draft["term"];
  const Json& money = draft["remuneration"];
  const Json& acceptance = draft["acceptance"];
  // Joins a party's name, address lines, identifier and contact with line breaks. The last two are
  // skipped when empty, so that they leave no blank line in the contract.
  const auto party = [](const Json& p) {
    std::string lines = text(p["displayName"]);
    for (const Json& line : p["addressLines"].elements()) lines += "\n" + text(line);
    if (!text(p["registrationIdentifier"]).empty()) lines += "\n" + text(p["registrationIdentifier"]);
    if (!text(p["contact"]).empty()) lines += "\n" + text(p["contact"]);
    return lines;
  };
  std::string services;
  int n = 0;
  // Numbers the services from 1 and puts the line break before each one but the first, so the list
  // has no trailing break; the template supplies that one.
  for (const Json& service : draft["services"].elements()) {
    if (n > 0) services += "\n";
    services +=
        std::to_string(++n) + ". " + text(service["description"]) + " — " + text(service["deliverable"]);
  }
  // The keys have to cover each placeholder in contractTestTemplate, because the lookup below
  // throws on an unknown name. An indefinite term prints a fixed phrase and ignores the end date.
  const std::map<std::string, std::string> values = {
      {"provider", party(parties["provider"])},
      {"customer", party(parties["customer"])},
      {"services", services},
      {"start", text(term["startDate"])},
      {"end", term["indefinite"] == Json(true) ? std::string("czas nieokreślony") : text(term["endDate"])},
      {"amount", text(money["amountDecimal"]) + " " + text(money["currency"])},
      {"taxFacts", text(money["taxFacts"])},
      {"paymentDays", kit::json::compact(money["paymentDays"])},
      {"paymentMethod", text(money["paymentMethod"])},
      {"criterion", text(acceptance["criterion"])},
      {"acceptanceDays", kit::json::compact(acceptance["days"])},
      {"notes", text(draft["notes"])},
  };
  std::string filled;
  const std::string& tmpl = contractTestTemplate();
  // One pass over the template copies plain text and replaces each placeholder. Inserted values
  // are not scanned again, so braces typed into the notes come out as plain text.
  for (std::size_t i = 0; i < tmpl.size();) {
    if (tmpl[i] == '{') {
      const std::size_t end = tmpl.find('}', i);
      // For {start} the closing brace lies six characters after the opening one, so the substring
      // takes the five letters between them and the scan resumes after the brace.
      filled += values.at(tmpl.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      filled += tmpl[i++];
    }
  }
  // Splitting happens after filling, so a value with line breaks, such as an address, becomes
  // several lines. Empty notes leave one empty line, and the template's final line break adds
  // none.
  std::vector<std::string> lines;
  std::istringstream in(filled);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- The PDF
// ------------------------------------------------------------------------------------------------

// The lines broken to fit `room` points at `size`.
std::vector<std::string> wrapped(const std::string& line, double size, double room) {
  std::vector<std::string> out;
  std::string current;
  std::istringstream words(line);
  const auto widthOf = [&](const std::string& text) { return pdfTextWidth(text, size); };
  for (std::string word; words >> word;) {
    // Measures the whole candidate line, joining space included. Reading word by word also reduces
    // runs of spaces to a single one.
    const std::string candidate = current.empty() ? word : current + " " + word;
    // The test for an empty line lets a single word wider than the room take a line of its own,
    // unbroken, rather than pushing an empty line out first.
    if (!current.empty() && widthOf(candidate) > room) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
  }
  // Runs for an empty input too, giving one empty piece, so a blank line still takes up its height
  // on the page.
  out.push_back(current);
  return out;
}

// --- The DOCX
// -------------------------------------------------------------------------------------------------

std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 forbids most control characters even in escaped form, so one of them would make
        // the document unreadable. All but the tab are dropped; line breaks are already gone once
        // the text is split into lines. The cast keeps the bytes of Polish letters, which may be
        // negative as plain char.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

// The manifest's entry of each file: its name, SHA-256, length and type.
Json manifestEntries(const std::vector<ContractBundleFile>& files) {
  // The hash and length come from the final bytes, so the files must be complete before this runs.
  // Entries keep the order of the files.
  kit::JsonArrayBuilder entries;
  for (const ContractBundleFile& file : files) {
    entries.push(Json{{"name", file.safeFileName},
                      {"sha256", kit::sha256Hex(std::string_view(file.bytes))},
                      {"byteLength", static_cast<std::int64_t>(file.bytes.size())},
                      {"mimeType", file.mimeType}});
  }
  return std::move(entries).build();
}

}  // namespace

// The text is bound to a digest: any edit, even to a space or line break, has to go with a new
// kContractTemplateSha256, which a test compares with it. A new placeholder also needs its entry
// in contractLines. The static string is built once, so the returned reference stays valid.
const std::string& contractTestTemplate() {
  static const std::string text =
      "UMOWA O ŚWIADCZENIE USŁUG B2B (szablon testowy b2b_services_test 1.0.0)\n"
      "SZABLON TESTOWY — dokument nie jest zatwierdzoną umową i nie służy do podpisu.\n"
      "Wykonawca:\n{provider}\n"
      "Zamawiający:\n{customer}\n"
      "§ 1. Przedmiot umowy\n{services}\n"
      "§ 2. Okres obowiązywania\nOd {start} do {end}.\n"
      "§ 3. Wynagrodzenie\nWynagrodzenie: {amount}. {taxFacts}\n"
      "Płatność w terminie {paymentDays} dni, {paymentMethod}.\n"
      "§ 4. Odbiór\n{criterion} Termin odbioru: {acceptanceDays} dni.\n"
      "§ 5. Uwagi\n{notes}\n";
  return text;
}

std::string canonicalJsonText(const Json& value) {
  std::string out;
  appendCanonical(out, value);
  return out;
}

std::string contractPdf(const std::vector<std::string>& lines) {
  // Measures are in points, with y counted upward from the bottom edge. The left margin of 56 plus
  // 483 of room ends at 539, leaving about 56 on the right of a page 595.276 wide.
  constexpr double kLeft = 56, kTop = 800, kBottom = 56, kRoom = 483, kSize = 10.5, kTitleSize = 13,
                   kLead = 15;
  std::vector<std::string> pages(1);
  double y = kTop;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double size = i == 0 ? kTitleSize : kSize;
    for (const std::string& piece : wrapped(lines[i], size, kRoom)) {
      // Checked before drawing, so a page is opened only when there is a line for it. After the
      // first page, lines run from 800 down to 65, 50 in all; the next would stand at 50, below
      // the margin, and starts a new page.
      if (y < kBottom) {
        pages.emplace_back();
        y = kTop;
      }
      char at[96];
      // Each piece is its own text object. BT resets the text position, so the coordinates are
      // absolute on the page and no piece depends on the one before it.
      std::snprintf(at, sizeof at, "BT /F1 %.1f Tf %.1f %.1f Td ", size, kLeft, y);
      pages.back() += std::string(at) + pdfText(piece) + " Tj ET\n";
      // The title's pieces step down by 24 points and the others by 15, so a title wrapped over
      // two lines keeps the wider spacing.
      y -= i == 0 ? kLead * 1.6 : kLead;
    }
  }
  return pdfOfPages(pages, 595.276, 841.89, "1.7");
}

std::string contractDocx(const std::vector<std::string>& lines) {
  std::string body;
  // Only the first line refers to the Title style, whose id must match the one defined in
  // word/styles.xml below. The xml:space attribute keeps leading and trailing spaces.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    body += i == 0 ? "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
                   : "<w:p><w:r><w:t xml:space=\"preserve\">";
    body += xmlEscaped(lines[i]) + "</w:t></w:r></w:p>";
  }
  // The parts depend on each other: the content types declare the document and styles, the package
  // relationships lead to the document, and its own relationships lead to the styles. A renamed
  // part has to change in all of these places. Font sizes are in half points, so 21 is the 10.5 of
  // the PDF's body text. The section properties must stay last in the body.
  const std::vector<std::pair<const char*, std::string>> parts = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/"
       "><Override "
       "PartName=\"/word/styles.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
       "Target=\"styles.xml\"/></Relationships>"},
      {"word/styles.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles "
       "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
       "main\"><w:docDefaults><w:rPrDefault><w:rPr>"
       "<w:rFonts w:ascii=\"Liberation Sans\" w:hAnsi=\"Liberation Sans\"/><w:sz w:val=\"21\"/></w:rPr>"
       "</w:rPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" "
       "w:styleId=\"Normal\"><w:name "
       "w:val=\"Normal\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name "
       "w:val=\"Title\"/>"
       "<w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr></w:style></w:styles>"},
      {"word/document.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
       "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body +
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
           "w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr>"
           "</w:body></w:document>"}};
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw kit::StateError("contract docx: no zip buffer");
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    throw kit::StateError("contract docx: cannot open the package");
  }
  // The archive owns one reference to the buffer and gives it up when closed or discarded. This
  // second one keeps the written package readable afterwards, and is why the paths below free the
  // buffer themselves.
  zip_source_keep(buffer);
  for (const auto& [name, content] : parts) {
    // The final 0 leaves the memory with the caller, and libzip reads it only when the archive is
    // closed. The list of parts must therefore outlive zip_close.
    zip_source_t* part = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = part == nullptr ? -1 : zip_file_add(archive, name, part, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over a part's source only when the add succeeds; after a failure it
      // still has to be freed here.
      if (part != nullptr) zip_source_free(part);
      zip_discard(archive);
      zip_source_free(buffer);
      throw kit::StateError("contract docx: cannot add a part");
    }
    // A fixed time: the same draft gives the same bytes.
    zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, 0x5821, 0);
  }
  // This call writes the package into the buffer. If it fails the archive stays open, so it is
  // discarded before the kept reference is released.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw kit::StateError("contract docx: cannot write the package");
  }
  zip_stat_t stat;
  std::string bytes;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    // Cuts the string to what was really read. A failed stat, open or read leaves it empty, which
    // the check below turns into an error.
    bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
  }
  zip_source_free(buffer);
  if (bytes.empty()) throw kit::StateError("contract docx: the package is empty");
  return bytes;
}

ContractBundle renderContractBundle(const Json& draft, const std::string& inputHash) {
  const Json& tmpl = draft["template"];
  const Json& parties = draft["parties"];
  // Everything the later steps rely on is checked first: the revision must fit an integer for the
  // file names, and addresses and services must be arrays to be walked. The template's id, version
  // and digest must all match, since only that one template can be filled.
  if (!draft.isObject() || draft["schemaId"] != Json("talvaris.contract_draft") ||
      !draft["draftId"].isString() || !kit::json::intIfWithin(draft["revision"]) ||
      tmpl["id"] != Json(contracts_b2b::kContractTemplateId) ||
      tmpl["version"] != Json(contracts_b2b::kContractTemplateVersion) ||
      tmpl["sha256"] != Json(contracts_b2b::kContractTemplateSha256) || !parties["provider"].isObject() ||
      !parties["customer"].isObject() || !parties["provider"]["addressLines"].isArray() ||
      !parties["customer"]["addressLines"].isArray() || !draft["services"].isArray()) {
    refuse("22023", "input: not a draft of the test template");
  }
  // Hashing the canonical form makes the order of members irrelevant: the same draft with its keys
  // rearranged still matches.
  const std::string canonical = canonicalJsonText(draft);
  if (kit::sha256Hex(std::string_view(canonical)) != inputHash)
    refuse("22023", "input hash does not match the draft");
  const std::vector<std::string> lines = contractLines(draft);
  const std::string revision = std::to_string(draft["revision"].asInt());
  ContractBundle bundle;
  bundle.files = {{"contract-pdf", "umowa-r" + revision + ".pdf", kPdfMime, contractPdf(lines)},
                  {"contract-docx", "umowa-r" + revision + ".docx", kDocxMime, contractDocx(lines)}};
  // Records where an imported identity came from. A party without an import object adds no entry,
  // so a draft typed by hand gets an empty list and one with two imports gets two entries.
  kit::JsonArrayBuilder bases;
  for (const char* role : {"provider", "customer"}) {
    const Json& party = parties[role];
    const Json& imported = party["canonicalImport"];
    if (!imported.isObject()) continue;
    // These are the draft's own values, not those of the import, so the digest covers what the
    // contract actually states about the party. Their order here has no effect, as the canonical
    // text sorts them.
    const Json fields{{"addressLines", party["addressLines"]},
                      {"contact", party["contact"]},
                      {"displayName", party["displayName"]},
                      {"kind", party["kind"]},
                      {"registrationIdentifier", party["registrationIdentifier"]}};
    bases.push(Json{{"role", role},
                    {"importId", imported["importId"]},
                    {"partyId", imported["partySnapshot"]["partyId"]},
                    {"revision", imported["partySnapshot"]["revision"]},
                    {"projectionSha256", imported["projectionSha256"]},
                    {"documentFieldsSha256", kit::sha256Hex(std::string_view(canonicalJsonText(fields)))}});
  }
  bundle.manifest =
      Json{{"schemaId", "talvaris.contract_bundle"},
           {"schemaVersion", 1},
           {"inputHash", inputHash},
           {"draftId", draft["draftId"]},
           {"revision", draft["revision"]},
           {"status", tmpl["status"] == Json("test_only") ? "test_only" : "final"},
           {"identityBases", std::move(bases).build()},
           {"template", Json{{"id", tmpl["id"]}, {"version", tmpl["version"]}, {"sha256", tmpl["sha256"]}}},
           {"artifacts", manifestEntries(bundle.files)}};
  return bundle;
}

ContractBundle renderCreatorBundle(const Json& input, const std::string& inputHash) {
  const Json& document = input["document"];
  if (!input.isObject() || input["schemaVersion"] != Json(2) || !document.isObject())
    refuse("22023", "input: not a creator export");
  try {
    (void)contracts_b2b::CreatorDocument::parse(document);
  } catch (const std::exception&) {
    refuse("22023", "input: not a creator document");
  }
  // This hash covers the whole input, schema version included, unlike the manifest's inputHash
  // below, which covers the document alone.
  if (kit::sha256Hex(std::string_view(canonicalJsonText(input))) != inputHash)
    refuse("22023", "input hash does not match the export");
  const Json preview = creatorPreview(document);
  if (preview.isNull()) refuse("22023", "input: the document names no template of the engine");
  const std::vector<std::string> lines = creatorPreviewLines(preview);
  const std::string revision = std::to_string(document["revision"].asInt());
  ContractBundle bundle;
  bundle.files = {{"contract-pdf", "umowa-r" + revision + ".pdf", kPdfMime, contractPdf(lines)},
                  {"contract-docx", "umowa-r" + revision + ".docx", kDocxMime, contractDocx(lines)}};
  // Digests the printed lines, each closed by a line break, so the value follows the wording and
  // not the PDF or DOCX encoding.
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  // The order decides: a document prepared for signature still gets test_only when its template is
  // a test one. Any other lifecycle is reported as draft.
  const char* status = creatorTemplateIsTestOnly(document["templateRef"])        ? "test_only"
                       : document["lifecycle"] == Json("prepared_for_signature") ? "prepared_for_signature"
                                                                                 : "draft";
  bundle.manifest = Json{{"schemaId", "talvaris.contract_bundle"},
                         {"schemaVersion", 2},
                         {"documentId", document["documentId"]},
                         {"revision", document["revision"]},
                         {"inputHash", kit::sha256Hex(std::string_view(canonicalJsonText(document)))},
                         {"mode", document["mode"]},
                         {"pageFormat", "A4"},
                         {"semanticContentDigest", kit::sha256Hex(std::string_view(content))},
                         {"templateRef", document["templateRef"]},
                         {"status", status},
                         {"artifacts", manifestEntries(bundle.files)}};
  return bundle;
}

}  // namespace talvaris::localbackend
