// The form resources of the start page and the server search page, read as the program embeds
// them: every control the pages rely on with its kind, container, caption, initial state, event
// binding and tab order, the text lines in reading order, and the common page frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "vcl/form_resource.h"
#include "vcl/resources.h"

namespace {

using vcl::dfm::Node;
using vcl::dfm::Property;
using vcl::dfm::Value;

Node load(const char* file) {
  const vcl::EmbeddedFile* f = vcl::FindEmbeddedFile(file);
  if (!f) throw std::runtime_error(std::string(file) + " is not embedded");
  return vcl::dfm::parse(std::string(reinterpret_cast<const char*>(f->data), f->size), file);
}

// A property's value as text: numbers in decimal, sets as "[a, b]"; nullopt when not set.
std::optional<std::string> prop(const Node& n, const std::string& name) {
  for (const Property& p : n.props) {
    if (p.name != name) continue;
    const Value& v = p.value;
    switch (v.kind) {
      case Value::Kind::Integer: return std::to_string(v.integer);
      case Value::Kind::String:
      case Value::Kind::Ident: return v.text;
      case Value::Kind::Set: {
        std::string out = "[";
        for (std::size_t i = 0; i < v.items.size(); ++i) out += (i ? ", " : "") + v.items[i];
        return out + "]";
      }
      default: return std::string("(list)");
    }
  }
  return std::nullopt;
}

int num(const Node& n, const char* name) { return std::stoi(prop(n, name).value_or("0")); }

// Every component below `n` by name, with the name of its container.
void index(const Node& n, const std::string& parent, std::map<std::string, std::pair<const Node*, std::string>>& out) {
  for (const Node& c : n.children) {
    out[c.name] = {&c, parent};
    index(c, c.name, out);
  }
}

// What a control must be. A property expected as "" must not be set at all.
struct ExpectedControl {
  const char* name;
  const char* className;
  const char* parent;  // "" for the form itself
  std::vector<std::pair<const char*, const char*>> props;
};

struct ExpectedForm {
  const char* file;
  const char* formName;
  const char* className;
  std::vector<std::pair<const char*, const char*>> props;
  std::vector<ExpectedControl> controls;
  // Captions of the form's labels (outside any panel) and of one panel's labels, top to bottom.
  std::vector<std::string> labels;
  const char* panel;
  std::vector<std::string> panelLabels;
};

const std::vector<ExpectedForm>& forms() {
  static const std::vector<ExpectedForm> expected = {
      {"mainfrm.dfm",
       "MainForm",
       "TMainForm",
       {{"Caption", "Printer Sharing Server Setup Wizard Version 1.22"},
        {"BorderIcons", "[]"},
        {"BorderStyle", "bsDialog"},
        {"Position", "poScreenCenter"},
        {"OnCreate", "FormCreate"},
        {"OnShow", "FormShow"},
        {"OnClose", "FormClose"}},
       {{"Image1", "TImage", "", {}},
        {"SpeedButton1", "TSpeedButton", "", {{"Caption", "help"}, {"OnClick", "SpeedButton1Click"}}},
        {"PanelUninstall", "TPanel", "", {{"Visible", "False"}}},
        {"Button2", "TButton", "PanelUninstall", {{"Caption", "Uninstall"}, {"OnClick", "Button2Click"}}},
        {"lblVer", "TLabel", "PanelUninstall", {{"Caption", "1234"}}},
        {"lblIP", "TLabel", "PanelUninstall", {{"Caption", "123.123.123.123"}}},
        {"BtnBack", "TButton", "", {{"Caption", "< Back"}, {"Enabled", "False"}, {"TabOrder", "1"}, {"OnClick", ""}}},
        {"BtnNext", "TButton", "", {{"Caption", "Next >"}, {"TabOrder", "0"}, {"OnClick", "BtnNextClick"}}},
        {"Button1", "TButton", "", {{"Caption", "Cancel"}, {"TabOrder", "2"}, {"OnClick", "Button1Click"}}}},
       {"This wizard helps you to install the printer sharing ", "driver on your PC.",
        "Please close other applications or windows before", "processing with this wizard. If you have jobs in",
        "your printer queue. Please also cancel them or", "wait until the jobs completed.", "To continue. click Next.",
        "We recommend you to install your", "printer driver before processing", "with this wizard."},
       "PanelUninstall",
       {"If you want to uninstall the printer sharing driver,", "please click the uninstall button.",
        "Driver version:", "1234", "Server IP:", "123.123.123.123"}},
      {"Zaviwiz.dfm",
       "ZaviWizard",
       "TZaviWizard",
       {{"Caption", "Driver Installation "},
        {"BorderIcons", "[]"},
        {"BorderStyle", "bsDialog"},
        {"Position", "poScreenCenter"},
        {"OnShow", "FormShow"},
        {"OnClose", "FormClose"}},
       {{"Image1", "TImage", "", {}},
        {"BtnMore", "TSpeedButton", "", {{"Caption", "More..."}, {"OnClick", "BtnMoreClick"}}},
        {"Image2", "TImage", "", {{"Picture.File", "server.gif"}}},
        {"LblProduct", "TLabel", "", {}},
        {"LblIP", "TLabel", "", {}},
        {"LblPrinter", "TLabel", "", {}},
        {"SB_ERROR",
         "TSpeedButton",
         "",
         {{"Caption", "warning"}, {"Hint", "click me to see details"}, {"ShowHint", "True"}, {"Visible", "False"},
          {"OnClick", "SB_ERRORClick"}}},
        {"PanelNotFound", "TPanel", "", {{"Visible", "False"}}},
        {"BtnBack", "TButton", "", {{"Caption", "< Back"}, {"TabOrder", "1"}, {"OnClick", "BtnBackClick"}}},
        {"BtnNext",
         "TButton",
         "",
         {{"Caption", "Next >"}, {"Enabled", "False"}, {"TabOrder", "0"}, {"OnClick", "BtnNextClick"}}},
        {"Button1", "TButton", "", {{"Caption", "Cancel"}, {"TabOrder", "2"}, {"OnClick", "Button1Click"}}},
        {"Button2", "TButton", "", {{"Caption", "UnInstall"}, {"Visible", "False"}, {"OnClick", "Button2Click"}}},
        {"Timer1", "TTimer", "", {{"Enabled", "False"}, {"Interval", "1000"}, {"OnTimer", "Timer1Timer"}}}},
       {"This page will help you to install the printer sharing", "driver on your PC. Besides, we will find the printer",
        "sharing server for you if it's active in your LAN. By", "clicking \"More\" button , you can config your server",
        "IP address manually or pick up one server if there ", "are more than one server on LAN.", "", "", ""},
       "PanelNotFound",
       {"If you can see this meesage , this ", "means no Server found during", "this search. Please click \"More\"",
        "to search again after checking", "all the settings."}},
  };
  return expected;
}

void PrintTo(const ExpectedForm& expected, std::ostream* os) { *os << expected.formName; }

std::vector<std::string> labelsTopDown(const Node& container) {
  std::vector<const Node*> labels;
  for (const Node& c : container.children)
    if (c.className == "TLabel") labels.push_back(&c);
  std::stable_sort(labels.begin(), labels.end(), [](const Node* a, const Node* b) {
    return num(*a, "Top") != num(*b, "Top") ? num(*a, "Top") < num(*b, "Top") : num(*a, "Left") < num(*b, "Left");
  });
  std::vector<std::string> out;
  for (const Node* l : labels) out.push_back(prop(*l, "Caption").value_or(""));
  return out;
}

// True when `b` sits to the right of `a` on the same line (their heights overlap).
bool besideOnTheRight(const Node& a, const Node& b) {
  const int aTop = num(a, "Top"), aBottom = aTop + num(a, "Height");
  const int bTop = num(b, "Top"), bBottom = bTop + num(b, "Height");
  return bTop < aBottom && aTop < bBottom && num(b, "Left") >= num(a, "Left") + num(a, "Width");
}

class PageResource : public ::testing::TestWithParam<ExpectedForm> {};

TEST_P(PageResource, ControlsCaptionsStatesAndBindings) {
  const ExpectedForm& expected = GetParam();
  const Node form = load(expected.file);
  EXPECT_EQ(form.name, expected.formName);
  EXPECT_EQ(form.className, expected.className);
  for (const auto& [name, value] : expected.props) EXPECT_EQ(prop(form, name).value_or("(unset)"), value) << name;

  std::map<std::string, std::pair<const Node*, std::string>> all;
  index(form, "", all);
  for (const ExpectedControl& c : expected.controls) {
    auto it = all.find(c.name);
    ASSERT_NE(it, all.end()) << c.name << " is missing";
    const Node& n = *it->second.first;
    EXPECT_EQ(n.className, c.className) << c.name;
    EXPECT_EQ(it->second.second, c.parent) << c.name << "'s container";
    for (const auto& [name, value] : c.props) {
      if (*value == '\0')
        EXPECT_FALSE(prop(n, name).has_value()) << c.name << "." << name << " must not be set";
      else
        EXPECT_EQ(prop(n, name).value_or("(unset)"), value) << c.name << "." << name;
    }
  }

  EXPECT_EQ(labelsTopDown(form), expected.labels) << "the page's text lines, one label a line";
  ASSERT_NE(all.find(expected.panel), all.end());
  EXPECT_EQ(labelsTopDown(*all[expected.panel].first), expected.panelLabels) << expected.panel;

  // The bottom row: "< Back", "Next >", "Cancel" from left to right on one line.
  const Node& back = *all["BtnBack"].first;
  const Node& next = *all["BtnNext"].first;
  const Node& cancel = *all["Button1"].first;
  EXPECT_TRUE(besideOnTheRight(back, next));
  EXPECT_TRUE(besideOnTheRight(next, cancel));
  EXPECT_GT(num(back, "Top"), num(form, "Height") / 2) << "the buttons sit at the bottom";
}

INSTANTIATE_TEST_SUITE_P(Pages, PageResource, ::testing::ValuesIn(forms()),
                         [](const ::testing::TestParamInfo<ExpectedForm>& i) { return std::string(i.param.formName); });

TEST(PageResource, ButtonsBesideTheTextTheyBelongTo) {
  const Node main = load("mainfrm.dfm");
  const Node zavi = load("Zaviwiz.dfm");
  std::map<std::string, std::pair<const Node*, std::string>> m, z;
  index(main, "", m);
  index(zavi, "", z);
  // "help" beside the last hint line, "More..." at the end of the last text line, "warning"
  // beside the address.
  EXPECT_TRUE(besideOnTheRight(*m["Label10"].first, *m["SpeedButton1"].first));
  EXPECT_TRUE(besideOnTheRight(*z["Label6"].first, *z["BtnMore"].first));
  EXPECT_TRUE(besideOnTheRight(*z["LblIP"].first, *z["SB_ERROR"].first));
  EXPECT_EQ(prop(*m["Label10"].first, "Caption"), "with this wizard.");
  EXPECT_EQ(prop(*z["Label6"].first, "Caption"), "are more than one server on LAN.");
  // One common page size.
  EXPECT_EQ(num(main, "Width"), num(zavi, "Width"));
  EXPECT_EQ(num(main, "Height"), num(zavi, "Height"));
  EXPECT_TRUE(prop(main, "Icon.File").has_value()) << "the start page carries the form's icon";
}

}  // namespace
