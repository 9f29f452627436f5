// The headless desktop's mirror of elements and their properties, which every test reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/headless/headless.h"

namespace {

using desktop::ElementId;
using desktop::HeadlessDesktop;
using desktop::Value;

std::vector<std::string> names(const desktop::Properties& props) {
  std::vector<std::string> out;
  for (const auto& [name, value] : props) out.push_back(name);
  return out;
}

TEST(HeadlessDesktop, KeepsTheLastValueOfEachPropertyInTheOrderFirstSet) {
  HeadlessDesktop d;
  const ElementId form = d.create(0, "TForm", "Form1", nullptr);
  const ElementId button = d.create(form, "TButton", "Button1", nullptr);
  d.set(button, "Caption", Value("&Next >"));
  d.set(button, "Left", Value(8));
  d.set(form, "Caption", Value("Setup"));
  d.set(button, "Font.Name", Value("MS Sans Serif"));
  d.set(button, "Font.Size", Value(8));
  d.set(button, "Left", Value(16));
  d.set(button, "Caption", Value("A caption long enough to live outside the string itself"));
  d.set(button, "Font.Size", Value(10));

  const auto b = d.element(button);
  ASSERT_TRUE(b);
  EXPECT_EQ(names(b->props), (std::vector<std::string>{"Caption", "Left", "Font.Name", "Font.Size"}));
  EXPECT_EQ(b->props.find("Caption")->second.asString(), "A caption long enough to live outside the string itself");
  EXPECT_EQ(b->props.find("Left")->second.asInt(), 16);
  EXPECT_EQ(b->props.find("Font.Size")->second.asInt(), 10);
  EXPECT_EQ(b->props.find("Font.Name")->second.asString(), "MS Sans Serif");
  EXPECT_EQ(b->props.find("Top"), b->props.end());
  EXPECT_EQ(b->props.count("Font"), 0u);
  EXPECT_EQ(d.element(form)->props.find("Caption")->second.asString(), "Setup");
  EXPECT_EQ(d.element(form)->children, std::vector<ElementId>{button});
}

// More properties than a control has (a list view with many columns' worth) are kept alike.
TEST(HeadlessDesktop, ManyPropertiesKeepOneEntryEach) {
  HeadlessDesktop d;
  const ElementId e = d.create(0, "TForm", "Form1", nullptr);
  auto name = [](int i) { return "Columns[" + std::to_string(i) + "].Width"; };
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 80; ++i) d.set(e, name(i), Value(i * 10 + round));
  const auto props = d.element(e)->props;
  ASSERT_EQ(props.size(), 80u);
  for (int i = 0; i < 80; ++i) {
    ASSERT_NE(props.find(name(i)), props.end()) << name(i);
    EXPECT_EQ(props.find(name(i))->second.asInt(), i * 10 + 1) << name(i);
  }
  EXPECT_EQ(props.find("Columns[80].Width"), props.end());
}

// A set that reaches an element after it was destroyed is dropped, also right after the
// element's own sets, and a new element starts with no properties.
TEST(HeadlessDesktop, ASetOfADestroyedElementIsDropped) {
  HeadlessDesktop d;
  const ElementId form = d.create(0, "TForm", "Form1", nullptr);
  const ElementId label = d.create(form, "TLabel", "Label1", nullptr);
  d.set(label, "Caption", Value("gone soon"));
  d.destroy(form);
  d.set(label, "Caption", Value("too late"));
  EXPECT_FALSE(d.element(label));
  EXPECT_FALSE(d.element(form));
  const ElementId next = d.create(0, "TForm", "Form2", nullptr);
  EXPECT_NE(next, label);
  EXPECT_TRUE(d.element(next)->props.empty());
  EXPECT_EQ(d.elements().size(), 1u);
}

}  // namespace
