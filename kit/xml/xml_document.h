// A strict, offline XML reader over libxml2: well-formedness only, no network, no entity substitution, no
// DTD. A document that names a doctype is refused before it is parsed. The nodes are views into the parsed
// document and live as long as it.
//
//   kit::xml::XmlDocument document = kit::xml::XmlDocument::parse(text);   // kit::FormatError when refused
//   document.forEachNode([](const kit::xml::XmlNode& node) { ... });          // document order
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace kit::xml {

enum class XmlNodeKind { element, text, cdata, comment, processingInstruction, other };

// One node of a parsed document; a view that is valid while its XmlDocument lives.
class XmlNode {
 public:
  explicit XmlNode(const void* node) : node_(node) {}
  XmlNodeKind kind() const;
  // An element's name without its namespace prefix; a processing instruction's target; else empty.
  std::string_view localName() const;
  // The prefix of an element's name (empty without one).
  std::string_view prefix() const;
  // The text of a text, CDATA, comment or processing-instruction node; empty for an element.
  std::string_view content() const;
  // Each attribute of an element in document order: its local name, its prefix and its value.
  void forEachAttribute(const std::function<void(std::string_view name, std::string_view prefix,
                                                 std::string_view value)>& visit) const;
  // The texts of every text and CDATA node below this one, joined without separator.
  std::string descendantText() const;
  // The node's depth below the document (the root element is 1).
  std::size_t depth() const;

 private:
  const void* node_;
};

class XmlDocument {
 public:
  // Parses UTF-8 `text`. Refuses (kit::FormatError) a doctype, text that is not well-formed, more than
  // 2 GiB, and a document without a root element.
  static XmlDocument parse(std::string_view text);
  // Whether `text` holds `needle` (a skipping search: fast over long texts).
  static bool contains(std::string_view text, std::string_view needle);

  XmlNode root() const;
  // Every node of the document in document order: the nodes before the root element, the root and all its
  // descendants, then the nodes after it. Attributes are not nodes here.
  void forEachNode(const std::function<void(const XmlNode&)>& visit) const;

 private:
  explicit XmlDocument(std::shared_ptr<void> document) : document_(std::move(document)) {}
  std::shared_ptr<void> document_;
};

}  // namespace kit::xml
