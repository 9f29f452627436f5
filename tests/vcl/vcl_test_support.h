// Small helpers of the class-library tests: a form made from resource text with handlers
// given as callables, and input posted the way the desktop posts it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "desktop/desktop.h"
#include "app_test.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "win32/user32.h"

namespace vcltest {

using namespace vcl;

// What a test form is made of: its resource text and the handlers its class registers.
struct TestFormContent {
  std::string dfm;
  std::function<void(TCustomForm*)> handlers;
};

// Test forms by slot, so that Application->CreateForm(ref) can make forms of a fixed class.
inline std::map<int, TestFormContent>& slotForms() {
  static std::map<int, TestFormContent> s;
  return s;
}

class TTestForm : public TForm {
 public:
  TTestForm(TComponent* owner, const TestFormContent& content) : TForm(owner) {
    if (content.handlers) content.handlers(this);
    LoadFormText(this, content.dfm, "test" + std::to_string(counter()++) + ".dfm");
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

template <int Slot>
class TSlotForm : public TTestForm {
 public:
  explicit TSlotForm(TComponent* owner) : TTestForm(owner, slotForms().at(Slot)) {}
};

// Posts one input record to the element's window and handles what is queued.
inline void post(TControl* c, desktop::Input in) {
  in.element = c->ElementId();
  desktop::postInput(c->InputWindow(), in);
  Application->ProcessMessages();
}
inline desktop::Input key(int vk, bool shift = false, bool ctrl = false, bool alt = false) {
  desktop::Input in;
  in.kind = desktop::InputKind::KeyDown;
  in.key = vk;
  in.shift = shift;
  in.ctrl = ctrl;
  in.alt = alt;
  return in;
}
inline desktop::Input click(int index = -1) {
  desktop::Input in;
  in.kind = desktop::InputKind::Click;
  in.index = index;
  return in;
}

class VclTest : public simhost::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    slotForms().clear();
  }
};

}  // namespace vcltest
