// The desktop: the one interface through which forms, controls and message boxes are shown and
// through which the user's input comes back.
//
// The display sees *elements*: forms, controls (windowed or not) and message boxes. Each has an
// id, a parent element, a kind (the class name: "TButton", "TLabel", "TForm", "MessageBox"), a
// component name and the HWND of the window that receives its input (for a non-windowed
// control: its form's window). The class library creates elements and sets their properties
// under the names it uses itself ("Caption", "Left", "Visible", "Font.Size", "Items", ...).
//
// The desktop is a driver below the window manager: it includes nothing of user32 or the class
// library. Input goes back one way, through the InputPort that user32 hands the desktop at
// start (connectInput): postInput() gives the port an Input record for the element's window;
// user32 queues it with the message WM_DESKTOP_INPUT (record id in wParam, element id in
// lParam) and the window's procedure takes it once, where the message is dispatched
// (win32::takeDesktopInput). A record whose message is never dispatched goes with it.
//
// Message boxes (MessageBoxA) are elements of kind "MessageBox", parent 0, name "", with the
// properties "Caption", "Text", "Buttons" ("OK", "OKCancel", "YesNo", "YesNoCancel",
// "AbortRetryIgnore", "RetryCancel"), "Icon" ("", "Error", "Question", "Warning",
// "Information"), "DefaultButton" (IDOK, IDYES ...) and "Owner" (the owner HWND as int64, 0 for
// none), all set before "Visible" = true. The desktop answers with a MessageBoxAnswer input to
// the box's window (the element's hwnd).
//
// All calls into a Desktop come from UI threads (the threads that own the windows); a desktop
// that runs a toolkit of its own (needsPumping) is driven from the GetMessage wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/bitmap.h"
#include "win32/types.h"
#include "win32/winuser_ids.h"

namespace desktop {

using ElementId = std::uint64_t;  // 0: none (no parent)

using StringList = std::vector<std::string>;

// A property value. Colours and enumerations travel as int64 (colours as the class library's
// TColor), sets such as Font.Style as their text ("[fsBold]").
class Value {
 public:
  using Data = std::variant<std::monostate, bool, std::int64_t, std::string, StringList, BitmapPtr>;
  Value() = default;
  Value(bool b) : data_(b) {}
  Value(int v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(unsigned v) : data_(static_cast<std::int64_t>(v)) {}
  Value(const char* s) : data_(std::string(s ? s : "")) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(StringList l) : data_(std::move(l)) {}
  Value(BitmapPtr b) : data_(std::move(b)) {}

  bool isNull() const { return data_.index() == 0; }
  bool isBool() const { return std::holds_alternative<bool>(data_); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(data_); }
  bool isString() const { return std::holds_alternative<std::string>(data_); }
  bool isList() const { return std::holds_alternative<StringList>(data_); }
  bool isBitmap() const { return std::holds_alternative<BitmapPtr>(data_); }

  // Lenient readers: a bool reads as 0/1, an int as its decimal text, a list as its lines
  // joined by "\n"; anything else gives the default.
  bool asBool(bool def = false) const;
  std::int64_t asInt(std::int64_t def = 0) const;
  std::string asString() const;
  StringList asList() const;
  BitmapPtr asBitmap() const;

  const Data& data() const { return data_; }
  friend bool operator==(const Value& a, const Value& b);
  friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

 private:
  Data data_;
};

// What happened at the display.
enum class InputKind {
  Click,             // a button, check box, label, image, list row ... was clicked
  DoubleClick,
  KeyDown,           // key, shift/ctrl/alt
  KeyUp,
  Char,              // text holds the one character typed
  SetText,           // text: the edit's whole new text (typed by the user)
  Select,            // index: the item chosen in a list, combo box, list view or page control
  Check,             // checked: the new state of a check box or radio button
  ColumnClick,       // index: the list-view column whose header was clicked
  // The title bar's close box and system-menu items reach the window as WM_SYSCOMMAND (SC_CLOSE
  // or the item id) through InputPort::systemCommand, as on Windows; the two kinds below
  // exist for desktops that want to report them as records, and the headless driver does not.
  Close,             // the title bar's close box of a form
  SysCommand,        // index: the system-menu command id (WM_SYSCOMMAND wParam)
  MessageBoxAnswer,  // index: IDOK, IDCANCEL, IDYES, IDNO ...
  Activate,          // the user brought a form to the front
  Resize,            // the user resized a form: width, height in index/extra
};

const char* inputKindName(InputKind kind);

struct Input {
  InputKind kind = InputKind::Click;
  ElementId element = 0;
  int key = 0;  // virtual-key code for KeyDown/KeyUp
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  std::string text;
  int index = -1;
  int extra = 0;
  bool checked = false;
};

// Private message carrying input: wParam = record id, lParam = element id.
constexpr UINT WM_DESKTOP_INPUT = 0xBF00;  // in the WM_APP range

// One item of a window's system menu, as the window manager keeps it.
struct MenuItem {
  UINT id = 0;
  std::string text;
  bool enabled = true;
  bool separator = false;
};

// The window manager's side of the display, which user32 implements and hands to the desktop
// at start. Every call is thread-safe.
class InputPort {
 public:
  virtual ~InputPort() = default;
  // Queues `input` for `hwnd` as WM_DESKTOP_INPUT; returns the record id, or 0 when the
  // window is gone (nothing is kept then).
  virtual std::uint64_t postInput(HWND hwnd, const Input& input) = 0;
  // The key state that GetKeyState reports, set before a key's input is posted.
  virtual void setKeyState(int virtualKey, bool down) = 0;
  // The window's system menu.
  virtual std::vector<MenuItem> systemMenuItems(HWND hwnd) = 0;
  // A system command (the title bar's close box: SC_CLOSE, or a system-menu item id) sent to
  // the window as WM_SYSCOMMAND.
  virtual bool systemCommand(HWND hwnd, UINT command) = 0;
};

// user32 connects its port once, before the first window exists; until then input is dropped.
void connectInput(InputPort* port);
// The connected port (throws std::logic_error when none is).
InputPort& inputPort();
// Key input first sets the key state (the key and Shift, Ctrl, Alt), then every input goes to
// the port's postInput. Returns the record id, 0 when dropped.
std::uint64_t postInput(HWND hwnd, const Input& input);

// What user32 tells the display about windows (not elements): a window's enabled state
// changed (a modal loop disabled its owner), it was shown with a show command, brought to the
// front, or destroyed.
enum class WindowEvent { Enabled, Shown, Foreground, BroughtToTop, Destroyed, TextChanged };

// What the help viewer shows: a page of a compiled help file, read through `read` (a page or
// picture by its path in the file, such as "/main.html"; empty when absent), or, when the file
// or the topic cannot be shown, `message` instead.
struct HelpView {
  std::string title;
  std::string page;
  std::string message;
  std::function<std::optional<std::string>(const std::string& path)> read;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Elements. `parent` is 0 for a form or a message box; `hwnd` receives the element's input.
  virtual ElementId create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) = 0;
  virtual void set(ElementId id, const std::string& property, const Value& value) = 0;
  // Sets several properties of one element in the order given, as one set() each would (the
  // class library publishes a new control's properties together); a desktop may take them in
  // one step. The names live as long as the call.
  using PropertyList = std::vector<std::pair<std::string_view, Value>>;
  virtual void setMany(ElementId id, const PropertyList& properties) {
    for (const auto& [property, value] : properties) set(id, std::string(property), value);
  }
  virtual void destroy(ElementId id) = 0;

  // Windows (see WindowEvent); `value` is the new state: enabled 0/1, the SW_* command ...
  virtual void windowChanged(HWND hwnd, WindowEvent event, std::int64_t value) { (void)hwnd, (void)event, (void)value; }

  // MessageBeep.
  virtual void beep(UINT type) { (void)type; }
  // Opens a web address in the user's browser; false when the desktop cannot.
  virtual bool openUrl(const std::string& url) { (void)url; return false; }

  // Shows (or brings up again, at another page) the help viewer's window.
  virtual void showHelp(const HelpView& view) { (void)view; }

  // Loop integration for a desktop that runs a toolkit (Qt): when needsPumping() is true,
  // a GetMessage that has nothing to return calls waitForEvents(timeout) on that thread
  // instead of blocking on the queue alone (timeout in ms, -1 for none); it must return
  // when wake() is called from any thread, or when its own events were handled.
  // needsPumping() is asked on the waiting thread (return true only on the toolkit's thread);
  // it is not used while the clock is virtual.
  virtual bool needsPumping() const { return false; }
  virtual void waitForEvents(int timeoutMs) { (void)timeoutMs; }
  virtual void wake() {}

  // Screen size in pixels and pixels per inch (the class library scales forms by it).
  virtual int screenWidth() const { return 1024; }
  virtual int screenHeight() const { return 768; }
};

// Work begun on another thread for the desktop (the entry sets up the fonts while the Qt
// desktop's module loads) that must be done before the desktop first measures or draws text:
// the entry sets it, the desktop calls beforeText() first, which waits for it once.
void setBeforeText(std::function<void()> wait);
void beforeText();

// The installed desktop; the headless one when none was installed. Install before the first
// window is made (the entry point does it); install(nullptr) puts a fresh headless desktop in.
// A replaced desktop is kept alive (not destroyed) until exit: another thread may be inside it.
Desktop& current();
void install(std::unique_ptr<Desktop> desktop);
// True when the current desktop is the headless one.
bool isHeadless();

// Made by platform/desktop/qt (only linked when built with Qt). Null when no display can be
// opened.
std::unique_ptr<Desktop> createQtDesktop();

}  // namespace desktop
