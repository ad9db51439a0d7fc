/*
 * Puts a small Node and Document interface over a pugixml tree. Document chooses how to decode the
 * bytes, parses them and owns the tree through Impl; a Node is only a pointer into that tree,
 * which toPugi turns back into a pugixml handle for each query. Nodes and the views they return
 * are therefore valid only until the document is parsed again, loaded again or destroyed. Both tag
 * searches share one walk over the tree.
 */
#include "platform/xml/Xml.h"

#include <pugixml.hpp>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace plat::xml {

namespace {

// A null pointer gives an empty pugixml handle, on which queries return empty results instead of
// crashing.
pugi::xml_node toPugi(void* n) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(n)); }

// "svg:rect" gives "rect". The result is a view into the given name, not a copy.
std::string_view withoutPrefix(const char* name) {
  std::string_view s(name);
  const auto colon = s.find(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

bool isTextNode(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// Walks the subtree below `top` in document order, calling f on every element.
template <class F>
void forEachElementBelow(pugi::xml_node top, F&& f) {
  // Uses parent and sibling links instead of recursion, so deep nesting does not use up the stack.
  // Below a top holding b(c) and d, it visits b and c, climbs back to b, steps to d, then climbs
  // to top and ends. The callback must not remove nodes, since the walk continues from the one it
  // was given.
  pugi::xml_node n = top.first_child();
  while (n && n != top) {
    if (n.type() == pugi::node_element) f(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != top && !n.next_sibling()) n = n.parent();
    // Having climbed to top, the walk must not take top's own sibling, or it would leave the
    // subtree.
    if (n && n != top) n = n.next_sibling();
  }
}

// The encoding named in the XML declaration, "" when there is none.
std::string declaredEncoding(std::string_view bytes) {
  // Input that starts with a byte order mark fails this test too and is left to pugixml's
  // detection.
  if (bytes.substr(0, 5) != "<?xml") return {};
  const auto end = bytes.find("?>");
  if (end == std::string_view::npos) return {};
  const std::string_view decl = bytes.substr(0, end);
  const auto at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  // Searching from "encoding" onwards skips the quotes around the version. The closing quote must
  // be the same character as the opening one, so encoding='ISO-8859-1' gives "iso-8859-1".
  auto q = decl.find_first_of("\"'", at);
  if (q == std::string_view::npos) return {};
  const auto close = decl.find(decl[q], q + 1);
  if (close == std::string_view::npos) return {};
  return plat::text::toLower(decl.substr(q + 1, close - q - 1));
}

// Expects lower case, which declaredEncoding provides.
bool isSingleByteLatin(const std::string& enc) {
  return enc == "windows-1252" || enc == "cp1252" || enc == "iso-8859-1" || enc == "iso8859-1" || enc == "latin1" ||
         enc == "latin-1" || enc == "us-ascii";
}

}  // namespace

bool Node::isElement() const { return node_ && toPugi(node_).type() == pugi::node_element; }

std::string_view Node::baseName() const {
  if (!isElement()) return {};
  return withoutPrefix(toPugi(node_).name());
}

// Compares the full name, prefix included, whereas attributes() reports names without it: one
// listed there as "href" may have to be asked for as "xlink:href". An attribute that is present
// but empty gives an empty view, not nullopt.
std::optional<std::string_view> Node::getAttribute(std::string_view name) const {
  if (!isElement()) return std::nullopt;
  for (pugi::xml_attribute a = toPugi(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return std::string_view(a.value());
  return std::nullopt;
}

std::vector<Attribute> Node::attributes() const {
  std::vector<Attribute> out;
  if (!isElement()) return out;
  for (pugi::xml_attribute a = toPugi(node_).first_attribute(); a; a = a.next_attribute())
    out.push_back({withoutPrefix(a.name()), a.value()});
  return out;
}

// Text and CDATA come back as nodes of their own, in document order. Whitespace between tags does
// not appear, because parse_default makes no nodes for it.
std::vector<Node> Node::childNodes() const {
  std::vector<Node> out;
  if (!isElement()) return out;
  for (pugi::xml_node c = toPugi(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element || isTextNode(c)) out.push_back(Node(c.internal_object()));
  return out;
}

std::vector<Node> Node::childElements() const {
  std::vector<Node> out;
  if (!isElement()) return out;
  for (pugi::xml_node c = toPugi(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(Node(c.internal_object()));
  return out;
}

std::vector<Node> Node::getElementsByTagName(std::string_view name) const {
  std::vector<Node> out;
  if (!isElement()) return out;
  forEachElementBelow(toPugi(node_), [&](pugi::xml_node n) {
    if (name == n.name()) out.push_back(Node(n.internal_object()));
  });
  return out;
}

Node Node::parentNode() const {
  if (!node_) return {};
  pugi::xml_node p = toPugi(node_).parent();
  // The root's parent is pugixml's document node, which is no element, so the root answers with an
  // empty Node.
  return p.type() == pugi::node_element ? Node(p.internal_object()) : Node();
}

// An element gives an empty view; its text has to be read from the text nodes among childNodes().
std::string_view Node::text() const {
  if (!node_) return {};
  pugi::xml_node n = toPugi(node_);
  return isTextNode(n) ? std::string_view(n.value()) : std::string_view();
}

struct Document::Impl {
  pugi::xml_document doc;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type and can be deleted.
Document::~Document() = default;
// Only the pointer to Impl moves, so the tree stays in place and existing nodes remain valid under
// the new owner. The moved-from document has no Impl and must be assigned to before further use.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

bool Document::load(std::string_view winPath) {
  std::string bytes;
  if (!plat::files::readAll(winPath, bytes)) {
    // Drops the previous tree, so a failed load leaves an empty document rather than the old
    // content.
    impl_->doc.reset();
    error_ = "cannot read " + std::string(winPath);
    return false;
  }
  return parse(bytes);
}

bool Document::parse(std::string_view bytes) {
  impl_->doc.reset();
  error_.clear();
  pugi::xml_parse_result result;
  const std::string enc = declaredEncoding(bytes);
  if (isSingleByteLatin(enc)) {
    const std::string utf8 = plat::text::fromCodePage(bytes);
    // The encoding is stated outright because the converted text still carries its old
    // declaration, which automatic detection could follow. load_buffer copies its input, so the
    // local string may go away afterwards.
    result = impl_->doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  } else {
    result = impl_->doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  }
  if (!result || !impl_->doc.document_element()) {
    if (result)
      error_ = "no root element";
    else
      error_ = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    // pugixml can keep the part it parsed before an error; clearing it makes empty() true after
    // every failed parse.
    impl_->doc.reset();
    return false;
  }
  return true;
}

bool Document::empty() const { return !impl_->doc.document_element(); }

Node Document::documentElement() const {
  pugi::xml_node root = impl_->doc.document_element();
  return root ? Node(root.internal_object()) : Node();
}

std::vector<Node> Document::getElementsByTagName(std::string_view nameOrPath) const {
  std::string_view parent;
  std::string_view name = nameOrPath;
  // "list/item" finds item elements directly inside a list element. Only the first slash splits,
  // so "a/b/c" looks for an element named "b/c" and finds nothing.
  const auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    parent = nameOrPath.substr(0, slash);
    name = nameOrPath.substr(slash + 1);
  }
  std::vector<Node> out;
  // Starting at the document node includes the root in the search, unlike Node's version, which
  // leaves out the element it is called on. The root has no parent element, so a path cannot match
  // it.
  forEachElementBelow(impl_->doc, [&](pugi::xml_node n) {
    if (name != n.name()) return;
    if (slash != std::string_view::npos) {
      pugi::xml_node p = n.parent();
      if (p.type() != pugi::node_element || parent != p.name()) return;
    }
    out.push_back(Node(n.internal_object()));
  });
  return out;
}

}  // namespace plat::xml
