// Reader of the text form format (forms/FORMAT.md). A hand-written recursive descent over the
// characters; every error names the file and the line, and nesting is bounded so that no input
// can exhaust the stack.
#include "vcl/form_resource.h"

#include <cstddef>
#include <limits>
#include <string_view>

#include "vcl/sysutils.h"

namespace vcl::dfm {
namespace {

// Objects and collection items together; real forms stay below ten.
constexpr int kMaxDepth = 32;

bool isIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::string describe(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x20 || u >= 0x7f) {
    static const char* hex = "0123456789ABCDEF";
    std::string s = "character $";
    s += hex[u >> 4];
    s += hex[u & 15];
    return s;
  }
  return std::string("'") + c + "'";
}

class Parser {
 public:
  Parser(const std::string& text, const std::string& file) : s_(text), file_(file) {}

  Node parseResource() {
    skipBlanks();
    if (atEnd()) fail(line_, "empty resource: expected 'object'");
    if (!sameWord(peekWord(), "object")) fail(line_, "expected 'object', found " + found());
    Node root = parseObject(1);
    skipBlanks();
    if (!atEnd()) fail(line_, "text after the end of the form: " + found());
    return root;
  }

 private:
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw EFormError(AnsiString(file_ + ":" + std::to_string(line) + ": " + what));
  }

  bool atEnd() const { return pos_ >= s_.size(); }
  char cur() const { return atEnd() ? '\0' : s_[pos_]; }
  char at(std::size_t off) const { return pos_ + off < s_.size() ? s_[pos_ + off] : '\0'; }

  // Skips blanks, line ends and // comments, counting lines.
  void skipBlanks() {
    while (!atEnd()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == '/' && at(1) == '/') {
        while (!atEnd() && s_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // `a` equals the lower-case word `b` without regard to case (no copy: asked for every word).
  static bool sameWord(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
      const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      if (c != b[i]) return false;
    }
    return i == a.size() && !b[i];
  }
  static bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
      if (x != y) return false;
    }
    return true;
  }

  // The identifier at the current position without consuming it (empty when none).
  std::string_view peekWord() const {
    std::size_t p = pos_;
    if (p >= s_.size() || !isIdentStart(s_[p])) return {};
    while (p < s_.size() && isIdentChar(s_[p])) ++p;
    return std::string_view(s_).substr(pos_, p - pos_);
  }

  std::string readIdent() {
    std::string w(peekWord());
    pos_ += w.size();
    return w;
  }

  // A short description of what stands at the current position, for messages.
  std::string found() const {
    if (atEnd()) return "end of file";
    const std::string_view w = peekWord();
    if (!w.empty()) return "'" + std::string(w) + "'";
    return describe(cur());
  }

  void expect(char c, const char* what) {
    skipBlanks();
    if (cur() != c) fail(line_, std::string("expected ") + what + ", found " + found());
    ++pos_;
  }

  Node parseObject(int depth) {
    if (depth > kMaxDepth)
      fail(line_, "objects nested too deeply (more than " + std::to_string(kMaxDepth) + " levels)");
    Node node;
    node.line = line_;
    readIdent();  // "object"
    skipBlanks();
    node.name = readIdent();
    if (node.name.empty()) fail(line_, "expected a component name after 'object', found " + found());
    expect(':', "':' after the component name");
    skipBlanks();
    node.className = readIdent();
    if (node.className.empty()) fail(line_, "expected a class name after ':', found " + found());
    const int openLine = node.line;
    // Most objects set five to eight properties; growing one at a time would move each a few
    // times (and doubling ends at a capacity of eight for them anyway).
    node.props.reserve(8);

    // Names are checked against those already read: objects hold a few dozen at most, so a scan
    // costs less than a set of lower-cased copies.
    for (;;) {
      skipBlanks();
      if (atEnd())
        fail(line_, "end of file inside object '" + node.name + "' (opened on line " +
                        std::to_string(openLine) + "): missing 'end'");
      const std::string_view w = peekWord();
      if (w.empty()) fail(line_, "expected a property, 'object' or 'end', found " + found());
      if (sameWord(w, "end")) {
        pos_ += w.size();
        return node;
      }
      if (sameWord(w, "object")) {
        Node child = parseObject(depth + 1);
        for (const Node& n : node.children)
          if (sameName(n.name, child.name)) fail(child.line, "duplicate component name '" + child.name + "'");
        node.children.push_back(std::move(child));
        continue;
      }
      if (sameWord(w, "inherited") || sameWord(w, "inline"))
        fail(line_, "'" + std::string(w) + "' objects are not supported");
      Property p = parseProperty(depth);
      for (const Property& q : node.props)
        if (sameName(q.name, p.name)) fail(p.line, "property '" + p.name + "' is set twice");
      node.props.push_back(std::move(p));
    }
  }

  Property parseProperty(int depth) {
    Property p;
    p.line = line_;
    p.name = readIdent();
    while (cur() == '.') {
      ++pos_;
      std::string part = readIdent();
      if (part.empty()) fail(line_, "expected a name after '.' in '" + p.name + ".'");
      p.name += '.';
      p.name += part;
    }
    skipBlanks();
    if (cur() != '=') fail(line_, "expected '=' after '" + p.name + "', found " + found());
    ++pos_;
    p.value = parseValue(depth);
    return p;
  }

  Value parseValue(int depth) {
    skipBlanks();
    Value v;
    char c = cur();
    if (c == '-' || c == '+' || c == '$' || isDigit(c)) {
      v.kind = Value::Kind::Integer;
      v.integer = parseInteger();
    } else if (c == '\'' || c == '#') {
      v.kind = Value::Kind::String;
      v.text = parseStringExpr();
    } else if (isIdentStart(c)) {
      v.kind = Value::Kind::Ident;
      v.text = readIdent();
      while (cur() == '.' && isIdentStart(at(1))) {  // e.g. a qualified enum value
        ++pos_;
        v.text += "." + readIdent();
      }
    } else if (c == '[') {
      v.kind = Value::Kind::Set;
      v.items = parseSet();
    } else if (c == '(') {
      v.kind = Value::Kind::List;
      v.items = parseList();
    } else if (c == '<') {
      v.kind = Value::Kind::Collection;
      v.collection = parseCollection(depth);
    } else if (c == '{') {
      fail(line_, "inline binary data is not supported; name a file of the pictures folder instead");
    } else if (atEnd()) {
      fail(line_, "expected a value, found end of file");
    } else {
      fail(line_, "expected a value, found " + found());
    }
    return v;
  }

  std::int64_t parseInteger() {
    const int line = line_;
    bool neg = false;
    if (cur() == '-' || cur() == '+') {
      neg = cur() == '-';
      ++pos_;
    }
    int base = 10;
    if (cur() == '$') {
      base = 16;
      ++pos_;
    }
    std::size_t start = pos_;
    // Magnitudes up to 2^63 so that the most negative value reads too.
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) + 1ULL;
    unsigned long long mag = 0;
    bool overflow = false;
    while (base == 16 ? isHexDigit(cur()) : isDigit(cur())) {
      unsigned d = static_cast<unsigned>(hexValue(cur()));
      if (mag > (limit - d) / static_cast<unsigned>(base)) overflow = true;
      else mag = mag * static_cast<unsigned>(base) + d;
      ++pos_;
    }
    if (pos_ == start) fail(line, "bad number: expected digits, found " + found());
    if (cur() == '.' || cur() == 'e' || cur() == 'E')
      fail(line, "bad number: only whole numbers are supported");
    if (isIdentChar(cur())) fail(line, "bad number: unexpected " + describe(cur()) + " after the digits");
    if (overflow || (!neg && mag > limit - 1)) fail(line, "number out of range");
    if (neg) return mag == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(mag);
    return static_cast<std::int64_t>(mag);
  }

  // One string: quoted parts and #codes directly adjacent, continued with '+' across lines.
  std::string parseStringExpr() {
    std::string out;
    for (;;) {
      parseStringSegments(out);
      std::size_t save = pos_;
      int saveLine = line_;
      skipBlanks();
      if (cur() == '+') {
        ++pos_;
        skipBlanks();
        if (cur() != '\'' && cur() != '#')
          fail(line_, "expected a string after '+', found " + found());
        continue;
      }
      pos_ = save;
      line_ = saveLine;
      return out;
    }
  }

  void parseStringSegments(std::string& out) {
    bool any = false;
    for (;;) {
      char c = cur();
      if (c == '\'') {
        const int line = line_;
        ++pos_;
        for (;;) {
          // The text up to the next quote or line end goes in at once.
          std::size_t end = pos_;
          while (end < s_.size() && s_[end] != '\'' && s_[end] != '\n' && s_[end] != '\r') ++end;
          out.append(s_, pos_, end - pos_);
          pos_ = end;
          if (atEnd() || cur() == '\n' || cur() == '\r') fail(line, "unterminated string");
          if (at(1) == '\'') {  // a doubled quote stands for one
            out += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        any = true;
      } else if (c == '#') {
        ++pos_;
        out += static_cast<char>(parseCharCode());
        any = true;
      } else {
        if (!any) fail(line_, "expected a string, found " + found());
        return;
      }
    }
  }

  int parseCharCode() {
    const int line = line_;
    bool hex = false;
    if (cur() == '$') {
      hex = true;
      ++pos_;
    }
    std::size_t start = pos_;
    long code = 0;
    while (hex ? isHexDigit(cur()) : isDigit(cur())) {
      if (code <= 255) code = code * (hex ? 16 : 10) + hexValue(cur());
      ++pos_;
    }
    if (pos_ == start) fail(line, "bad character code: expected digits after '#', found " + found());
    if (isIdentChar(cur())) fail(line, "bad character code: unexpected " + describe(cur()));
    if (code > 255) fail(line, "bad character code #" + s_.substr(start, pos_ - start) + ": above 255");
    return static_cast<int>(code);
  }

  std::vector<std::string> parseSet() {
    const int openLine = line_;
    ++pos_;  // [
    std::vector<std::string> items;
    skipBlanks();
    if (cur() == ']') {
      ++pos_;
      return items;
    }
    for (;;) {
      skipBlanks();
      std::string w = readIdent();
      if (w.empty()) {
        if (atEnd()) fail(openLine, "bad set: missing ']'");
        fail(line_, "bad set: expected an identifier, found " + found());
      }
      items.push_back(w);
      skipBlanks();
      if (cur() == ',') {
        ++pos_;
        continue;
      }
      if (cur() == ']') {
        ++pos_;
        return items;
      }
      if (atEnd()) fail(openLine, "bad set: missing ']'");
      fail(line_, "bad set: expected ',' or ']', found " + found());
    }
  }

  std::vector<std::string> parseList() {
    const int openLine = line_;
    ++pos_;  // (
    std::vector<std::string> items;
    for (;;) {
      skipBlanks();
      if (cur() == ')') {
        ++pos_;
        return items;
      }
      if (atEnd()) fail(openLine, "bad list: missing ')'");
      if (cur() != '\'' && cur() != '#') fail(line_, "bad list: expected a string or ')', found " + found());
      items.push_back(parseStringExpr());
    }
  }

  std::vector<std::vector<Property>> parseCollection(int depth) {
    const int openLine = line_;
    ++pos_;  // <
    std::vector<std::vector<Property>> items;
    for (;;) {
      skipBlanks();
      if (cur() == '>') {
        ++pos_;
        return items;
      }
      if (atEnd()) fail(openLine, "bad collection: missing '>'");
      const std::string_view w = peekWord();
      if (!sameWord(w, "item")) fail(line_, "bad collection: expected 'item' or '>', found " + found());
      if (depth + 1 > kMaxDepth)
        fail(line_, "objects nested too deeply (more than " + std::to_string(kMaxDepth) + " levels)");
      const int itemLine = line_;
      pos_ += w.size();
      std::vector<Property> props;
      for (;;) {
        skipBlanks();
        if (atEnd())
          fail(line_, "end of file inside a collection item (opened on line " + std::to_string(itemLine) +
                          "): missing 'end'");
        const std::string_view k = peekWord();
        if (k.empty()) fail(line_, "expected a property or 'end' in a collection item, found " + found());
        if (sameWord(k, "end")) {
          pos_ += k.size();
          break;
        }
        if (sameWord(k, "object")) fail(line_, "objects cannot stand inside a collection item");
        Property p = parseProperty(depth + 1);
        for (const Property& q : props)
          if (sameName(q.name, p.name)) fail(p.line, "property '" + p.name + "' is set twice");
        props.push_back(std::move(p));
      }
      items.push_back(std::move(props));
    }
  }

  const std::string& s_;
  const std::string& file_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

Node parse(const std::string& text, const std::string& fileName) {
  Parser p(text, fileName);
  return p.parseResource();
}

}  // namespace vcl::dfm
