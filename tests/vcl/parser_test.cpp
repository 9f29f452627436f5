#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "vcl/form_resource.h"
#include "vcl/sysutils.h"

namespace {

using vcl::dfm::Node;
using vcl::dfm::Property;
using vcl::dfm::Value;
using Kind = vcl::dfm::Value::Kind;

const Property& prop(const std::vector<Property>& props, const std::string& name) {
  for (const auto& p : props)
    if (p.name == name) return p;
  throw std::runtime_error("no property " + name);
}

const char* kGood = R"(object ZaviWizard: TZaviWizard
  Left = 200
  Top = -12 // a comment after a value
  Tag = $7F
  Caption = 'Driver Installation '
  Hint = 'It''s '#13#10'two lines'#9'tab'
  Long = 'first part, ' +
    'second part'
  // a whole-line comment with 'quotes' and [brackets]
  BorderIcons = []
  Font.Style = [fsBold, fsItalic]
  Position = poScreenCenter
  Enabled = False
  Icon.File = 'pravon.ico'
  OnShow = FormShow
  object Panel1: TPanel
    Align = alClient
    object BtnNext: TButton
      Caption = 'Next >'
      OnClick = BtnNextClick
    end
  end
  object ListView1: TListView
    Columns = <
      item
        Caption = 'IP Address'
        Width = 100
      end
      item
        Caption = 'Printer'
      end>
    Empty = <>
  end
  object ComboBox1: TComboBox
    Items.Strings = (
      'first'
      'sec' + 'ond'
      '')
    Lines.Strings = ()
  end
end
)";

TEST(FormParser, ReadsEveryValueKind) {
  Node root = vcl::dfm::parse(kGood, "good.dfm");
  EXPECT_EQ(root.name, "ZaviWizard");
  EXPECT_EQ(root.className, "TZaviWizard");
  EXPECT_EQ(root.line, 1);

  EXPECT_EQ(prop(root.props, "Left").value.integer, 200);
  EXPECT_EQ(prop(root.props, "Top").value.integer, -12);
  EXPECT_EQ(prop(root.props, "Top").line, 3);
  EXPECT_EQ(prop(root.props, "Tag").value.integer, 127);
  EXPECT_EQ(prop(root.props, "Caption").value.kind, Kind::String);
  EXPECT_EQ(prop(root.props, "Caption").value.text, "Driver Installation ") << "trailing blank kept";
  EXPECT_EQ(prop(root.props, "Hint").value.text, "It's \r\ntwo lines\ttab");
  EXPECT_EQ(prop(root.props, "Long").value.text, "first part, second part");

  const Value& icons = prop(root.props, "BorderIcons").value;
  EXPECT_EQ(icons.kind, Kind::Set);
  EXPECT_TRUE(icons.items.empty());
  const Value& style = prop(root.props, "Font.Style").value;
  EXPECT_EQ(style.kind, Kind::Set);
  EXPECT_EQ(style.items, (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_EQ(prop(root.props, "Position").value.kind, Kind::Ident);
  EXPECT_EQ(prop(root.props, "Position").value.text, "poScreenCenter");
  EXPECT_EQ(prop(root.props, "Enabled").value.text, "False");
  EXPECT_EQ(prop(root.props, "OnShow").value.text, "FormShow");
  EXPECT_EQ(prop(root.props, "Icon.File").value.text, "pravon.ico");

  ASSERT_EQ(root.children.size(), 3u);
  const Node& panel = root.children[0];
  EXPECT_EQ(panel.className, "TPanel");
  ASSERT_EQ(panel.children.size(), 1u);
  EXPECT_EQ(panel.children[0].name, "BtnNext");
  EXPECT_EQ(panel.children[0].line, 18);

  const Value& cols = prop(root.children[1].props, "Columns").value;
  EXPECT_EQ(cols.kind, Kind::Collection);
  ASSERT_EQ(cols.collection.size(), 2u);
  EXPECT_EQ(prop(cols.collection[0], "Caption").value.text, "IP Address");
  EXPECT_EQ(prop(cols.collection[0], "Width").value.integer, 100);
  EXPECT_EQ(prop(cols.collection[1], "Caption").value.text, "Printer");
  EXPECT_TRUE(prop(root.children[1].props, "Empty").value.collection.empty());

  const Value& items = prop(root.children[2].props, "Items.Strings").value;
  EXPECT_EQ(items.kind, Kind::List);
  EXPECT_EQ(items.items, (std::vector<std::string>{"first", "second", ""}));
  EXPECT_TRUE(prop(root.children[2].props, "Lines.Strings").value.items.empty());
}

TEST(FormParser, KeywordsIgnoreCaseAndLineEndsMayBeCrLf) {
  Node root = vcl::dfm::parse("OBJECT F: TForm\r\n  Caption = 'a'\r\n  Object B: TButton\r\n  END\r\nEnd\r\n", "crlf.dfm");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].line, 3);
}

TEST(FormParser, ExtremeIntegers) {
  Node root = vcl::dfm::parse("object F: TForm\n A = 9223372036854775807\n B = -9223372036854775808\nend", "n.dfm");
  EXPECT_EQ(prop(root.props, "A").value.integer, INT64_MAX);
  EXPECT_EQ(prop(root.props, "B").value.integer, INT64_MIN);
}

std::string deep(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "object O" + std::to_string(i) + ": TPanel\n";
  for (int i = 0; i < levels; ++i) s += "end\n";
  return s;
}

struct BadCase {
  const char* what;
  std::string text;
  int line;
  const char* message;  // a part of the message after "<file>:<line>: "
};
// Names the case in gtest's messages.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class FormParserErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(FormParserErrors, NamesFileLineAndFault) {
  const BadCase& c = GetParam();
  try {
    vcl::dfm::parse(c.text, "bad.dfm");
    FAIL() << "accepted: " << c.what;
  } catch (const vcl::EFormError& e) {
    std::string msg = e.what();
    std::string prefix = "bad.dfm:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(msg.compare(0, prefix.size(), prefix), 0) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, FormParserErrors,
    ::testing::Values(
        BadCase{"unterminated string", "object F: TForm\n  Caption = 'open\n  Left = 1\nend\n", 2, "unterminated string"},
        BadCase{"string at end of file", "object F: TForm\n  Caption = 'open", 2, "unterminated string"},
        BadCase{"missing end", "object F: TForm\n  object B: TButton\n    Left = 1\n  end\n", 5, "missing 'end'"},
        BadCase{"missing end of item", "object F: TForm\n  C = <\n    item\n      Width = 1\n", 5, "missing 'end'"},
        BadCase{"set without comma", "object F: TForm\n  Left = 1\n  S = [a b]\nend\n", 3, "bad set"},
        BadCase{"set of strings", "object F: TForm\n  S = ['a']\nend\n", 2, "bad set"},
        BadCase{"set not closed", "object F: TForm\n  S = [a,\n", 2, "missing ']'"},
        BadCase{"garbage line", "object F: TForm\n  Left = 1\n  @@@\nend\n", 3, "expected a property"},
        BadCase{"garbage value", "object F: TForm\n  Left = %\nend\n", 2, "expected a value"},
        BadCase{"no equals", "object F: TForm\n  Left 1\nend\n", 2, "expected '='"},
        BadCase{"text after the form", "object F: TForm\nend\nobject G: TForm\nend\n", 3, "after the end"},
        BadCase{"empty", "  // nothing\n\n", 3, "empty resource"},
        BadCase{"no class", "object F\nend\n", 2, "expected ':'"},
        BadCase{"too deep", deep(40), 33, "nested too deeply"},
        BadCase{"code above 255", "object F: TForm\n\n  Caption = 'a'#300'b'\nend\n", 3, "bad character code"},
        BadCase{"code without digits", "object F: TForm\n  Caption = #x\nend\n", 2, "bad character code"},
        BadCase{"huge code", "object F: TForm\n  Caption = #99999999999999999999\nend\n", 2, "bad character code"},
        BadCase{"plus without string", "object F: TForm\n  Caption = 'a' +\n  Left = 1\nend\n", 3, "expected a string after '+'"},
        BadCase{"number overflow", "object F: TForm\n  Left = 99999999999999999999\nend\n", 2, "out of range"},
        BadCase{"float", "object F: TForm\n  Zoom = 1.5\nend\n", 2, "whole numbers"},
        BadCase{"inline data", "object F: TForm\n  Picture.Data = {0A0B}\nend\n", 2, "inline binary data"},
        BadCase{"list of idents", "object F: TForm\n  Items.Strings = (\n    a)\nend\n", 3, "bad list"},
        BadCase{"duplicate name", "object F: TForm\n  object B: TButton\n  end\n  object b: TLabel\n  end\nend\n", 4, "duplicate component name"},
        BadCase{"duplicate property", "object F: TForm\n  Left = 1\n  left = 2\nend\n", 3, "set twice"},
        BadCase{"object in item", "object F: TForm\n  C = <\n    item\n      object B: TButton\n", 4, "inside a collection item"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      std::string n;
      for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

TEST(FormParser, NestingJustBelowTheLimitIsFine) {
  Node root = vcl::dfm::parse(deep(32), "deep.dfm");
  int levels = 1;
  const Node* n = &root;
  while (!n->children.empty()) {
    n = &n->children[0];
    ++levels;
  }
  EXPECT_EQ(levels, 32);
}

TEST(FormParser, NoInputCrashes) {
  // Every prefix of a good resource is either accepted or a clean form error.
  std::string text = kGood;
  for (std::size_t n = 0; n <= text.size(); ++n) {
    try {
      vcl::dfm::parse(text.substr(0, n), "cut.dfm");
    } catch (const vcl::EFormError&) {
    }
  }
  // A deep run of collections is bounded as well.
  std::string many = "object F: TForm\n";
  for (int i = 0; i < 100000; ++i) many += "[";
  EXPECT_THROW(vcl::dfm::parse(many, "many.dfm"), vcl::EFormError);
}

}  // namespace
