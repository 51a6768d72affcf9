// The SVG check of the DXF-to-document tool from any bytes: it accepts or throws, and an accepted document
// is one well-formed UTF-8 XML document with an svg root that holds no doctype.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kit/text/utf8.h"
#include "kit/xml/xml_document.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"

using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = talvaris::fuzz::asText(data, size);
  try {
    talvaris::dxf_to_document::validateDxfSvg(bytes);
  } catch (...) {
    return 0;
  }
  require(kit::text::isValidUtf8(bytes), "an accepted document is UTF-8");
  require(bytes.find("<!DOCTYPE") == std::string_view::npos, "an accepted document names no doctype");
  require(kit::xml::XmlDocument::parse(bytes).root().localName() == "svg",
          "an accepted document has an svg root");
  return 0;
}
