// Parsed form resources: the text form format read into a tree, before any component exists.
// The form loader turns the tree into components; this parser knows no component class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcl::dfm {

struct Property;

struct Value {
  enum class Kind { Integer, String, Ident, Set, List, Collection };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;          // Integer
  std::string text;                  // String (decoded, #NNN applied) or Ident
  std::vector<std::string> items;    // Set (identifiers) or List (strings)
  std::vector<std::vector<Property>> collection;  // Collection: one property list per item
};

struct Property {
  std::string name;  // possibly dotted: "Font.Style", "Items.Strings"
  Value value;
  int line = 0;
};

struct Node {
  std::string name;       // component name
  std::string className;  // "TButton", "TMainForm"
  std::vector<Property> props;
  std::vector<Node> children;
  int line = 0;
};

// Parses one resource. `fileName` (e.g. "mainfrm.dfm") only labels errors.
// Throws vcl::EFormError with "<fileName>:<line>: <what>" on any syntax error.
Node parse(const std::string& text, const std::string& fileName);

}  // namespace vcl::dfm
