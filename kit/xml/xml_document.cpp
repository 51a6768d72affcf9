// libxml2 behind kit::xml: one tree parse with the network, entities and DTDs off.
#include "kit/xml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <mutex>
#include <string>

#include "kit/core/errors.h"

namespace kit::xml {

namespace {

// Parses text into a libxml2 tree and reads it through light node handles. XmlDocument::parse
// refuses bad input with FormatError and gives the tree to a shared pointer that frees it; root()
// and forEachNode() hand out XmlNode values that wrap bare pointers into that tree. Names and
// contents are returned as views of libxml2's own strings, so nodes and views must not outlive the
// document.
const xmlNode* asNode(const void* node) {
  return static_cast<const xmlNode*>(node);
}

std::string_view viewOf(const xmlChar* text) {
  // A string_view must not be built from a null pointer, and libxml2 uses null for absent strings.
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// No error text reaches stderr: the refusal is the FormatError.
void ignoreError(void*, xmlErrorPtr) {}

// Collects text in document order and passes over comments and processing instructions:
// a<b>c</b><!--x-->d gives "acd". It recurses once per element level, which libxml2's nesting
// limit bounds.
void appendText(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      out += viewOf(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      appendText(child, out);
    }
  }
}

}  // namespace

XmlNodeKind XmlNode::kind() const {
  switch (asNode(node_)->type) {
    case XML_ELEMENT_NODE:
      return XmlNodeKind::element;
    case XML_TEXT_NODE:
      return XmlNodeKind::text;
    case XML_CDATA_SECTION_NODE:
      return XmlNodeKind::cdata;
    case XML_COMMENT_NODE:
      return XmlNodeKind::comment;
    case XML_PI_NODE:
      return XmlNodeKind::processingInstruction;
    default:
      return XmlNodeKind::other;
  }
}

std::string_view XmlNode::localName() const {
  const xmlNode* node = asNode(node_);
  // libxml2 gives text and comment nodes fixed internal names, which must not pass for names from
  // the document.
  if (node->type != XML_ELEMENT_NODE && node->type != XML_PI_NODE) return {};
  return viewOf(node->name);
}

std::string_view XmlNode::prefix() const {
  const xmlNode* node = asNode(node_);
  if (node->type != XML_ELEMENT_NODE || node->ns == nullptr) return {};
  // An element in a default namespace has a namespace but a null prefix, which comes back empty.
  return viewOf(node->ns->prefix);
}

std::string_view XmlNode::content() const {
  const xmlNode* node = asNode(node_);
  if (node->type == XML_ELEMENT_NODE) return {};
  return viewOf(node->content);
}

// Calls visit with local name, prefix and value. Namespace declarations are not among them,
// because libxml2 keeps those apart from properties.
void XmlNode::forEachAttribute(
    const std::function<void(std::string_view, std::string_view, std::string_view)>& visit) const {
  const xmlNode* node = asNode(node_);
  if (node->type != XML_ELEMENT_NODE) return;
  for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
    const std::string_view prefix =
        attribute->ns == nullptr ? std::string_view() : viewOf(attribute->ns->prefix);
    const xmlNode* value = attribute->children;
    if (value == nullptr) {
      visit(viewOf(attribute->name), prefix, {});
    } else if (value->next == nullptr && value->type == XML_TEXT_NODE) {
      visit(viewOf(attribute->name), prefix, viewOf(value->content));
    } else {
      std::string joined;
      // A value split over several nodes is joined in a local string, so its view ends with the
      // visit call; a visitor that keeps values must copy them.
      for (; value != nullptr; value = value->next) joined += viewOf(value->content);
      visit(viewOf(attribute->name), prefix, joined);
    }
  }
}

std::string XmlNode::descendantText() const {
  std::string out;
  appendText(asNode(node_), out);
  return out;
}

// Counts the node itself and its ancestors below the document: the root element is 1, and text
// directly inside it is 2.
std::size_t XmlNode::depth() const {
  std::size_t depth = 0;
  for (const xmlNode* node = asNode(node_); node != nullptr && node->type != XML_DOCUMENT_NODE;
       node = node->parent) {
    ++depth;
  }
  return depth;
}

// Compares bytes, so case matters. An empty needle is found in any text except an empty one.
bool XmlDocument::contains(std::string_view text, std::string_view needle) {
  return std::search(text.begin(), text.end(),
                     std::boyer_moore_horspool_searcher(needle.begin(), needle.end())) != text.end();
}

XmlDocument XmlDocument::parse(std::string_view text) {
  // Runs on the raw text before libxml2 sees it, so the same characters inside a comment or CDATA
  // section are refused too.
  if (contains(text, "<!DOCTYPE")) throw FormatError("XML: a doctype is refused");
  // xmlCtxtReadMemory takes the length as an int, so this check must come before the cast below.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) throw FormatError("XML: document too large");
  initialiseOnce();
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) throw FormatError("XML: no parser");
  context->sax->serror = ignoreError;
  // Without XML_PARSE_NOENT, XML_PARSE_DTDLOAD and XML_PARSE_HUGE: no entity is substituted, no DTD is
  // read and libxml2's size limits hold. The tree is only read: short texts are kept compact and blank
  // runs between elements are not kept as nodes.
  const int options =
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT | XML_PARSE_NOBLANKS;
  xmlDocPtr document =
      xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
  // A prefix without its namespace is a namespace error, which libxml2 counts apart.
  const bool wellFormed = context->wellFormed != 0 && context->nsWellFormed != 0;
  // The flags above had to be read before this call; the tree is separate and outlives the
  // context.
  xmlFreeParserCtxt(context);
  // Ownership is taken before the checks that follow, so a throw from one of them still frees the
  // tree. libxml2 can return a tree even for text that is not well-formed.
  std::shared_ptr<void> owned(document, [](void* d) {
    if (d != nullptr) xmlFreeDoc(static_cast<xmlDocPtr>(d));
  });
  if (document == nullptr || !wellFormed) throw FormatError("XML: not well-formed");
  if (document->intSubset != nullptr || document->extSubset != nullptr)
    throw FormatError("XML: a doctype is refused");
  // This check lets root() wrap its pointer without testing for null.
  if (xmlDocGetRootElement(document) == nullptr) throw FormatError("XML: no root element");
  return XmlDocument(std::move(owned));
}

XmlNode XmlDocument::root() const {
  return XmlNode(xmlDocGetRootElement(static_cast<xmlDocPtr>(document_.get())));
}

// Visits parents before children, starting with the document's own children, so comments beside
// the root element are included. For <a><b/>t</a><!--c--> the order is a, b, t, c.
void XmlDocument::forEachNode(const std::function<void(const XmlNode&)>& visit) const {
  const xmlNode* top = static_cast<xmlDocPtr>(document_.get())->children;
  // Iterative walk: a deeply nested document does not exhaust the stack.
  const xmlNode* node = top;
  while (node != nullptr) {
    visit(XmlNode(node));
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    // Climbs until an ancestor has a next sibling. Ancestors were visited on the way down and are
    // not visited again; reaching the document node ends the walk.
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node != nullptr && node->type == XML_DOCUMENT_NODE) node = nullptr;
    }
    if (node != nullptr) node = node->next;
  }
}

}  // namespace kit::xml
