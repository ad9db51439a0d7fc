#pragma once
// A read-only XML document with the few queries the skin readers make: elements
// by tag name in document order, child nodes, names, attributes, the parent.
// Texts are UTF-8; views stay valid while the document lives and is not
// reloaded. Tag and attribute names match with case, as XML does.
//
// Text made only of white space is no node; comments and processing
// instructions are not kept, so they never show up among the child nodes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::xml {

struct Attribute {
  std::string_view name;  // without namespace prefix
  std::string_view value;
};

class Node {
 public:
  Node() = default;

  bool valid() const { return node_ != nullptr; }
  bool isElement() const;
  // The tag name without its namespace prefix ("" for text nodes).
  std::string_view baseName() const;
  // The value of the attribute of exactly that name; nullopt when there is none.
  std::optional<std::string_view> getAttribute(std::string_view name) const;
  std::vector<Attribute> attributes() const;
  // Child nodes in document order: elements and non-blank text.
  std::vector<Node> childNodes() const;
  // Only the child elements, in document order.
  std::vector<Node> childElements() const;
  // Every element of that tag name below this one, at any depth, in document order.
  std::vector<Node> getElementsByTagName(std::string_view name) const;
  // The parent element; an invalid node at the top.
  Node parentNode() const;
  // The text of a text node; "" for elements.
  std::string_view text() const;

 private:
  friend class Document;
  explicit Node(void* node) : node_(node) {}
  void* node_ = nullptr;  // the reader's node, opaque here
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  // Reads and parses a file (Windows path). A file that cannot be read or is not
  // well-formed leaves an empty document, in which every query finds nothing.
  bool load(std::string_view winPath);
  // Parses bytes. The encoding comes from a byte-order mark or the XML
  // declaration (UTF-8, UTF-16, Windows-1252 / ISO-8859-1); UTF-8 otherwise.
  bool parse(std::string_view bytes);
  bool empty() const;
  // Why the last load or parse failed ("" after success).
  const std::string& error() const { return error_; }

  Node documentElement() const;
  // Every element of that name in document order. "PARENT/NAME" gives the
  // NAME elements whose parent element is named PARENT.
  std::vector<Node> getElementsByTagName(std::string_view nameOrPath) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace plat::xml
