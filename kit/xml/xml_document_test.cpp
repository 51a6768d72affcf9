// Tests of the strict XML reader: what it refuses, and the nodes, names and attributes it shows.
#include "kit/xml/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"

namespace {

using kit::xml::XmlDocument;
using kit::xml::XmlNode;
using kit::xml::XmlNodeKind;

// Each row gives a text that must be refused and a name that is printed when the expected
// kit::FormatError does not come. The bad UTF-8 row pairs 0xC3, which opens a two-byte sequence,
// with 0x28, which cannot continue one. The NUL row passes its length, 8, because a string built
// from the bare literal would end at the NUL and become just "<a>".
TEST(XmlDocument, RefusesWhatIsNotOneWellFormedDocumentWithoutDoctype) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text only", "hello"},
      {"unclosed", "<a><b></a>"},
      {"two roots", "<a/><b/>"},
      {"doctype", "<!DOCTYPE a><a/>"},
      {"doctype with an entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
      {"doctype naming a system file", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>"},
      {"undeclared entity", "<a>&e;</a>"},
      {"undeclared prefix", "<x:a/>"},
      {"duplicate attribute", "<a b=\"1\" b=\"2\"/>"},
      {"bad UTF-8", std::string("<a>\xC3\x28</a>")},
      {"NUL", std::string("<a>\0</a>", 8)},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(XmlDocument::parse(c.text), kit::FormatError) << c.name;
  }
}

TEST(XmlDocument, WalksEveryNodeInDocumentOrderWithLocalNamesAndAttributes) {
  const XmlDocument document = XmlDocument::parse(
      "<?xml version=\"1.0\"?><?pi data?><s:svg xmlns:s=\"urn:s\" xmlns:x=\"urn:x\" id=\"r\">"
      "<!-- note --><g x:href=\"#a\" fill=\"a&amp;b&#65;\">one<![CDATA[two]]><t>three</t></g></s:svg>");
  EXPECT_EQ(document.root().localName(), "svg");
  EXPECT_EQ(document.root().prefix(), "s");
  std::vector<std::string> seen;
  document.forEachNode([&](const XmlNode& node) {
    // A line reads kind:name:content@depth, and the kind is the enumerator's position in
    // XmlNodeKind. Reordering that enum therefore changes the expected texts: "4:pi:data@1" is a
    // processing instruction beside the root.
    std::string line = std::to_string(static_cast<int>(node.kind())) + ":" + std::string(node.localName()) +
                       ":" + std::string(node.content()) + "@" + std::to_string(node.depth());
    // Attributes are appended as prefix|name=value with entities already resolved, so a&amp;b&#65;
    // arrives as a&bA. The two xmlns declarations are not reported as attributes.
    node.forEachAttribute([&](std::string_view name, std::string_view prefix, std::string_view value) {
      line += " " + std::string(prefix) + "|" + std::string(name) + "=" + std::string(value);
    });
    seen.push_back(line);
  });
  const std::vector<std::string> expected = {
      "4:pi:data@1", "0:svg:@1 |id=r", "3:: note @2", "0:g:@2 x|href=#a |fill=a&bA",
      "1::one@3",    "2::two@3",       "0:t:@3",      "1::three@4"};
  EXPECT_EQ(seen, expected);
  std::string joined;
  document.forEachNode([&](const XmlNode& node) {
    if (node.localName() == "g") joined = node.descendantText();
  });
  EXPECT_EQ(joined, "onetwothree");
}

TEST(XmlDocument, WalksADeeplyNestedDocumentWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "<g>";
  for (int i = 0; i < 200; ++i) text += "</g>";
  std::size_t elements = 0;
  // The temporary document lives until the end of this full expression, so the nodes stay valid
  // throughout the walk.
  XmlDocument::parse(text).forEachNode([&](const XmlNode&) { ++elements; });
  // The visitor counts nodes of every kind. The total equals the 200 elements because no text
  // stands between the tags.
  EXPECT_EQ(elements, 200u);
}

}  // namespace
