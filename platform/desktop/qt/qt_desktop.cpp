#include "desktop/qt/qt_desktop.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "desktop/qt/frame.h"
#include "desktop/qt/widgets.h"

namespace desktop::qt {

namespace {

enum class Kind {
  Form, MessageBox, Label, Button, SpeedButton, Edit, Memo, ComboBox, ListBox, ListView, CheckBox,
  RadioButton, GroupBox, Panel, Bevel, Image, PageControl, TabSheet, StatusBar, ProgressBar,
  Hidden, Unknown
};

Kind kindOf(ElementId parent, const std::string& kind) {
  if (kind == "MessageBox") return Kind::MessageBox;
  if (parent == 0) return Kind::Form;
  static const std::map<std::string, Kind> table = {
      {"TLabel", Kind::Label},           {"TStaticText", Kind::Label},     {"TButton", Kind::Button},
      {"TBitBtn", Kind::Button},         {"TSpeedButton", Kind::SpeedButton}, {"TEdit", Kind::Edit},
      {"TMaskEdit", Kind::Edit},         {"TMemo", Kind::Memo},            {"TComboBox", Kind::ComboBox},
      {"TListBox", Kind::ListBox},       {"TListView", Kind::ListView},    {"TCheckBox", Kind::CheckBox},
      {"TRadioButton", Kind::RadioButton}, {"TGroupBox", Kind::GroupBox},  {"TRadioGroup", Kind::GroupBox},
      {"TPanel", Kind::Panel},           {"TBevel", Kind::Bevel},          {"TImage", Kind::Image},
      {"TPageControl", Kind::PageControl}, {"TTabSheet", Kind::TabSheet},  {"TStatusBar", Kind::StatusBar},
      {"TProgressBar", Kind::ProgressBar}, {"TAnimate", Kind::Image},      {"TPaintBox", Kind::Image},
  };
  auto it = table.find(kind);
  if (it != table.end()) return it->second;
  // The report and its bands are printed, never shown.
  if (kind.rfind("TQR", 0) == 0 || kind == "TQuickRep") return Kind::Hidden;
  return Kind::Unknown;
}

bool focusable(Kind k) {
  switch (k) {
    case Kind::Button: case Kind::Edit: case Kind::Memo: case Kind::ComboBox: case Kind::ListBox:
    case Kind::ListView: case Kind::CheckBox: case Kind::RadioButton: case Kind::PageControl:
      return true;
    default:
      return false;
  }
}

// An enumeration arrives as its ordinal or as its identifier.
int enumValue(const Value& v, std::initializer_list<const char*> names, int def) {
  if (v.isInt() || v.isBool()) return static_cast<int>(v.asInt(def));
  std::string s = v.asString();
  int i = 0;
  for (const char* n : names) {
    if (s == n) return i;
    ++i;
  }
  char* end = nullptr;
  long n = std::strtol(s.c_str(), &end, 10);
  if (!s.empty() && end && *end == 0) return static_cast<int>(n);
  return def;
}

// A set arrives as "[a, b]" text, or as its bits.
bool setContains(const Value& v, const char* name, int bit, bool def) {
  if (v.isNull()) return def;
  if (v.isInt()) return (v.asInt() >> bit) & 1;
  std::string s = v.asString();
  std::size_t p = 0;
  while ((p = s.find(name, p)) != std::string::npos) {
    std::size_t e = p + std::strlen(name);
    bool startOk = p == 0 || s[p - 1] == '[' || s[p - 1] == ' ' || s[p - 1] == ',';
    bool endOk = e == s.size() || s[e] == ']' || s[e] == ',' || s[e] == ' ';
    if (startOk && endOk) return true;
    p = e;
  }
  return false;
}

QString qs(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
std::string ss(const QString& s) { return s.toLatin1().toStdString(); }

constexpr std::int64_t kClBtnFace = static_cast<std::int64_t>(0x8000000F);
constexpr std::int64_t kClWindow = static_cast<std::int64_t>(0x80000005);

// Virtual-key code of a Qt key (0 when it has none).
int virtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    default: return 0;
  }
}

bool textWidget(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
         (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable());
}

const char* kElementProperty = "simhostElement";

// Raises and activates a window; the offscreen platform only activates.
void toFront(QWidget* w) {
  if (QGuiApplication::platformName() != "offscreen") w->raise();
  w->activateWindow();
}

// The properties applied from several values at once: a form's or control's geometry (Left, Top,
// Width, Height), its font (Font.*) and its colours (Color, Font.Color).
enum class Group { None, Geometry, Font, Colors };
Group groupOf(std::string_view p) {
  if (p == "Left" || p == "Top" || p == "Width" || p == "Height") return Group::Geometry;
  if (p == "Color" || p == "Font.Color") return Group::Colors;
  if (p.substr(0, 5) == "Font.") return Group::Font;
  return Group::None;
}

}  // namespace

struct Element {
  ElementId id = 0;
  ElementId parent = 0;
  std::string kind, name;
  HWND hwnd = nullptr;
  Kind k = Kind::Unknown;
  std::map<std::string, Value> props;
  QPointer<QWidget> widget;
  std::vector<ElementId> children;
  // Forms and boxes.
  bool shown = false;
  bool painted = false;
  bool shotPending = false;
  bool answered = false;
  bool flagsApplied = false;
  QPointer<QWidget> returnTo;  // a box: the window active before it, active again after it
  int pageIndex = -1;  // a tab sheet's page in its page control

  Value prop(const char* n) const {
    auto it = props.find(n);
    return it == props.end() ? Value() : it->second;
  }
  bool has(const char* n) const { return props.count(n) != 0; }
};

// The help viewer's window: the pages and pictures of a compiled help file, read through the
// view's reader (every link stays inside the file).
class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser() {
    setWindowTitle("HTML Help");
    setOpenExternalLinks(false);
    resize(560, 420);
  }
  std::function<std::optional<std::string>(const std::string& path)> read;

  QVariant loadResource(int type, const QUrl& name) override {
    if (!read) return QVariant();
    std::optional<std::string> data = read(name.path().toStdString());
    if (!data) return QVariant();
    if (type == QTextDocument::ImageResource) return QByteArray(data->data(), static_cast<qsizetype>(data->size()));
    // The pages are in the Windows ANSI code page.
    return QString::fromLatin1(data->data(), static_cast<qsizetype>(data->size()));
  }
};

struct QtDesktop::Impl : QObject {
  QtDesktop* owner = nullptr;
  std::unique_ptr<QApplication> ownApp;
  std::atomic<ElementId> next{1};
  std::map<ElementId, Element> elements;
  std::map<HWND, ElementId> formByHwnd;
  std::set<ElementId> blocked;  // forms whose windows a modal loop disabled
  int applying = 0;             // >0 while the class library's values are written to widgets
  std::set<ElementId> unfitted;  // auto-sized labels placed on hidden forms, not measured yet
  QTimer waitTimer;
  std::string shotDir;
  std::map<std::string, int> shotCounts;
  std::vector<std::string> shots;
  std::unique_ptr<HelpBrowser> help;

  void showHelp(const HelpView& view) {
    if (!help) help = std::make_unique<HelpBrowser>();
    help->read = view.read;
    help->setWindowTitle(QString::fromStdString(view.title));
    if (view.page.empty()) {
      help->clearHistory();
      help->setHtml("<p>" + QString::fromStdString(view.message).toHtmlEscaped() + "</p>");
    } else {
      help->setSource(QUrl::fromLocalFile(QString::fromStdString(view.page)));
    }
    help->show();
    help->raise();
    help->activateWindow();
  }

  explicit Impl(QtDesktop* o) : owner(o) {
    waitTimer.setSingleShot(true);
    if (const char* d = std::getenv("SIMHOST_SCREENSHOTS"); d && *d) {
      shotDir = d;
      QDir().mkpath(qs(shotDir));
    }
  }

  template <class F>
  void onGui(F f) {
    if (QThread::currentThread() == qApp->thread()) f();
    else QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
  }

  Element* find(ElementId id) {
    auto it = elements.find(id);
    return it == elements.end() ? nullptr : &it->second;
  }
  Element* formOf(Element* e) {
    while (e && e->parent) e = find(e->parent);
    return e;
  }
  Element* elementOfWidget(QObject* o) {
    for (; o; o = o->parent()) {
      QVariant v = o->property(kElementProperty);
      if (v.isValid()) return find(v.toULongLong());
    }
    return nullptr;
  }

  void post(const Element& e, Input in) {
    in.element = e.id;
    desktop::postInput(e.hwnd, in);
  }
  void post(ElementId id, InputKind kind) {
    if (Element* e = find(id)) {
      Input in;
      in.kind = kind;
      post(*e, in);
    }
  }
  bool inputAllowed(ElementId id) {
    Element* f = formOf(find(id));
    return f && !blocked.count(f->id) && applying == 0;
  }

  // ---- creation ----
  void make(ElementId id, ElementId parent, const std::string& kind, const std::string& name, HWND hwnd);
  QWidget* makeWidget(Element& e, QWidget* parentWidget);
  void connectInput(Element& e);
  void destroyTree(ElementId id);

  // ---- properties ----
  void apply(Element& e, const std::string& p, const Value& v);
  void applyMany(ElementId id, const Desktop::PropertyList& properties);
  void applyGeometry(Element& e, bool measure = false);
  // Fits the auto-sized labels of `form` that were placed while it was hidden.
  void fitLabels(const Element& form);
  void applyFont(Element& e);
  void applyColors(Element& e);
  void applyFormFlags(Element& e);
  void applyListView(Element& e);
  void applyListViewColumns(Element& e);
  void applyGlyph(Element& e);
  void showForm(Element& e, bool visible);
  void applyTabOrder(Element& form);
  void setFocusTo(Element& e);

  // ---- message boxes ----
  void showBox(Element& e);
  void answerBox(ElementId id, int answer);

  // ---- system menu, screenshots ----
  void systemMenu(ElementId formId, QPoint at);
  void returnFromBox(Element& box);
  void takeShot(ElementId id);
  QImage windowImage(Element& e, bool asPainted = false);

  // Keys from any of our widgets become KeyDown/KeyUp/Char input of its element.
  bool eventFilter(QObject* o, QEvent* ev) override;
};

// ---------------------------------------------------------------------------------------------

void QtDesktop::Impl::make(ElementId id, ElementId parent, const std::string& kind, const std::string& name,
                           HWND hwnd) {
  Element e;
  e.id = id;
  e.parent = parent;
  e.kind = kind;
  e.name = name;
  e.hwnd = hwnd;
  e.k = kindOf(parent, kind);
  QWidget* parentWidget = nullptr;
  if (parent) {
    Element* p = find(parent);
    if (!p || !p->widget) {
      e.k = Kind::Hidden;  // its parent is gone: nothing to show it on
    } else {
      parentWidget = p->widget;
      p->children.push_back(id);
    }
  }
  Element& stored = elements[id] = std::move(e);
  stored.widget = makeWidget(stored, parentWidget);
  if (stored.widget) stored.widget->setProperty(kElementProperty, QVariant::fromValue<qulonglong>(id));
  if (stored.k == Kind::Form) formByHwnd[hwnd] = id;
  connectInput(stored);
}

QWidget* QtDesktop::Impl::makeWidget(Element& e, QWidget* parent) {
  switch (e.k) {
    case Kind::Form: {
      auto* w = new FormWindow(Qt::Window);
      w->setAutoFillBackground(true);
      w->setAttribute(Qt::WA_DeleteOnClose, false);
      return w;
    }
    case Kind::MessageBox:
      return nullptr;  // made when shown, from its properties
    case Kind::Label: return new ClassicLabel(parent);
    case Kind::Button: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      return b;
    }
    case Kind::SpeedButton: {
      auto* b = new QToolButton(parent);
      b->setFocusPolicy(Qt::NoFocus);
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      return b;
    }
    case Kind::Edit: return new QLineEdit(parent);
    case Kind::Memo: return new QPlainTextEdit(parent);
    case Kind::ComboBox: {
      auto* c = new ClassicComboBox(parent);
      c->setEditable(true);  // csDropDown until told otherwise
      return c;
    }
    case Kind::ListBox: return new QListWidget(parent);
    case Kind::ListView: {
      auto* t = new QTreeWidget(parent);
      t->setRootIsDecorated(false);
      t->setUniformRowHeights(true);
      t->setItemsExpandable(false);
      t->setAllColumnsShowFocus(true);
      t->header()->setSectionsClickable(true);
      t->header()->setSectionsMovable(false);
      t->header()->setStretchLastSection(false);
      t->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      t->setSelectionMode(QAbstractItemView::SingleSelection);
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      return t;
    }
    case Kind::CheckBox: return new QCheckBox(parent);
    case Kind::RadioButton: {
      auto* r = new QRadioButton(parent);
      r->setAutoExclusive(false);  // the class library unchecks the siblings
      return r;
    }
    case Kind::GroupBox: return new QGroupBox(parent);
    case Kind::Panel: return new PanelWidget(parent);
    case Kind::Bevel: return new BevelWidget(parent);
    case Kind::Image: return new ImageWidget(parent);
    case Kind::PageControl: {
      auto* t = new QTabWidget(parent);
      t->setUsesScrollButtons(true);
      return t;
    }
    case Kind::TabSheet: {
      auto* page = new QWidget();
      page->setAutoFillBackground(true);
      if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
        ++applying;
        e.pageIndex = tabs->addTab(page, qs(e.name));
        --applying;
      } else {
        page->setParent(parent);
      }
      return page;
    }
    case Kind::StatusBar: return new StatusBarWidget(parent);
    case Kind::ProgressBar: return new QProgressBar(parent);
    case Kind::Hidden: {
      auto* w = new QWidget(parent);
      w->hide();
      return w;
    }
    case Kind::Unknown:
      return new PlaceholderWidget(parent, qs(e.kind + " " + e.name));
  }
  return nullptr;
}

void QtDesktop::Impl::connectInput(Element& e) {
  ElementId id = e.id;
  QWidget* w = e.widget;
  if (!w) return;
  auto simple = [this, id](InputKind k) {
    return [this, id, k]() {
      if (inputAllowed(id)) post(id, k);
    };
  };
  switch (e.k) {
    case Kind::Form: {
      auto* f = static_cast<FormWindow*>(w);
      f->onClose = simple(InputKind::Close);
      f->onActivate = simple(InputKind::Activate);
      f->onSystemMenu = [this, id](QPoint at) { systemMenu(id, at); };
      f->onPainted = [this, id]() {
        Element* el = find(id);
        if (!el) return;
        el->painted = true;
        if (el->shotPending) {
          el->shotPending = false;
          QTimer::singleShot(0, this, [this, id]() { takeShot(id); });
        }
      };
      f->onUserResize = [this, id](int cw, int ch) {
        Element* el = find(id);
        if (!el || !inputAllowed(id)) return;
        FrameMetrics m = frameMetrics(enumValue(el->prop("BorderStyle"), kBorderStyles, 2));
        Input in;
        in.kind = InputKind::Resize;
        in.index = cw + m.width();
        in.extra = ch + m.height();
        post(*el, in);
      };
      break;
    }
    case Kind::Button:
    case Kind::SpeedButton:
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, simple(InputKind::Click));
      break;
    case Kind::CheckBox:
    case Kind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      bool radio = e.k == Kind::RadioButton;
      QObject::connect(b, &QAbstractButton::clicked, this, [this, id, b, radio](bool checked) {
        if (radio && !checked) {  // a radio button is not unchecked by clicking it
          ++applying;
          b->setChecked(true);
          --applying;
          checked = true;
        }
        if (!inputAllowed(id)) return;
        Input in;
        in.kind = InputKind::Check;
        in.checked = checked;
        post(*find(id), in);
      });
      break;
    }
    case Kind::Edit:
      QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this, [this, id](const QString& t) {
        if (!inputAllowed(id)) return;
        Input in;
        in.kind = InputKind::SetText;
        in.text = ss(t);
        post(*find(id), in);
      });
      break;
    case Kind::Memo: {
      auto* m = static_cast<QPlainTextEdit*>(w);
      QObject::connect(m, &QPlainTextEdit::textChanged, this, [this, id, m]() {
        if (!inputAllowed(id)) return;
        Input in;
        in.kind = InputKind::SetText;
        in.text = ss(m->toPlainText().replace("\n", "\r\n"));
        post(*find(id), in);
      });
      break;
    }
    case Kind::ComboBox: {
      auto* c = static_cast<QComboBox*>(w);
      QObject::connect(c, qOverload<int>(&QComboBox::activated), this, [this, id](int index) {
        if (!inputAllowed(id)) return;
        Input in;
        in.kind = InputKind::Select;
        in.index = index;
        post(*find(id), in);
      });
      QObject::connect(c, &QComboBox::editTextChanged, this, [this, id, c](const QString& t) {
        if (!inputAllowed(id) || !c->isEditable() || !c->lineEdit() || !c->lineEdit()->isModified()) return;
        Input in;
        in.kind = InputKind::SetText;
        in.text = ss(t);
        post(*find(id), in);
      });
      break;
    }
    case Kind::ListBox: {
      // The mouse picks a row; keys go to the class library, which moves the selection.
      auto* l = static_cast<QListWidget*>(w);
      auto row = [this, id, l](InputKind k) {
        return [this, id, l, k](QListWidgetItem* item) {
          if (!inputAllowed(id)) return;
          Input in;
          in.kind = k;
          in.index = l->row(item);
          post(*find(id), in);
        };
      };
      QObject::connect(l, &QListWidget::itemPressed, this, row(InputKind::Click));
      QObject::connect(l, &QListWidget::itemDoubleClicked, this, row(InputKind::DoubleClick));
      break;
    }
    case Kind::ListView: {
      auto* t = static_cast<QTreeWidget*>(w);
      auto row = [this, id, t](InputKind k) {
        return [this, id, t, k](QTreeWidgetItem* item, int) {
          if (!inputAllowed(id)) return;
          Input in;
          in.kind = k;
          in.index = t->indexOfTopLevelItem(item);
          post(*find(id), in);
        };
      };
      QObject::connect(t, &QTreeWidget::itemPressed, this, row(InputKind::Click));
      QObject::connect(t, &QTreeWidget::itemDoubleClicked, this, row(InputKind::DoubleClick));
      QObject::connect(t->header(), &QHeaderView::sectionClicked, this, [this, id](int col) {
        if (!inputAllowed(id)) return;
        Input in;
        in.kind = InputKind::ColumnClick;
        in.index = col;
        post(*find(id), in);
      });
      break;
    }
    case Kind::PageControl: {
      auto* t = static_cast<QTabWidget*>(w);
      QObject::connect(t, &QTabWidget::currentChanged, this, [this, id, t](int index) {
        if (!inputAllowed(id) || index < 0) return;
        Input in;
        in.kind = InputKind::Select;
        in.index = 0;  // the class library counts the visible tabs only
        for (int i = 0; i < index; ++i) in.index += t->isTabVisible(i) ? 1 : 0;
        post(*find(id), in);
      });
      break;
    }
    default:
      break;
  }
}

void QtDesktop::Impl::destroyTree(ElementId id) {
  Element* e = find(id);
  if (!e) return;
  std::vector<ElementId> kids = e->children;
  for (ElementId c : kids) destroyTree(c);
  e = find(id);
  if (Element* p = find(e->parent)) {
    auto& v = p->children;
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
  }
  if (e->k == Kind::Form) {
    auto it = formByHwnd.find(e->hwnd);
    if (it != formByHwnd.end() && it->second == id) formByHwnd.erase(it);
  }
  blocked.erase(id);
  unfitted.erase(id);
  if (e->k == Kind::MessageBox && !e->answered && e->widget && e->widget->isVisible()) {
    e->widget->hide();
    returnFromBox(*e);
  }
  if (e->widget) {
    QWidget* w = e->widget;
    if (e->k == Kind::TabSheet) {
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
        ++applying;
        tabs->removeTab(tabs->indexOf(w));
        --applying;
      }
    }
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
  }
  elements.erase(id);
}

// ---------------------------------------------------------------------------------------------
// Properties

void QtDesktop::Impl::applyGeometry(Element& e, bool measure) {
  QWidget* w = e.widget;
  if (!w) return;
  int l = static_cast<int>(e.prop("Left").asInt()), t = static_cast<int>(e.prop("Top").asInt());
  int wd = static_cast<int>(e.prop("Width").asInt()), ht = static_cast<int>(e.prop("Height").asInt());
  if (e.k == Kind::Form) {
    auto* f = static_cast<FormWindow*>(w);
    int style = enumValue(e.prop("BorderStyle"), kBorderStyles, 2);
    FrameMetrics m = frameMetrics(style);
    int cw = std::max(1, wd - m.width()), ch = std::max(1, ht - m.height());
    f->programmaticResize = true;
    if (style != 2 && style != 5) f->setFixedSize(cw, ch);  // only sizeable frames resize
    else {
      f->setMinimumSize(0, 0);
      f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      f->resize(cw, ch);
    }
    f->move(l, t);
    f->programmaticResize = false;
    return;
  }
  if (e.k == Kind::TabSheet) return;  // the page control lays out its pages
  if (e.k == Kind::Label && e.prop("AutoSize").asBool(true) && !e.prop("WordWrap").asBool(false)) {
    // The label grows to its text as the class library's AutoSize does, keeping its anchor side.
    // Measuring lays the text out, and a label of a hidden form gets its text and font part by
    // part (Font.Size, then Font.Height ...): it is measured once, when its form is shown or
    // drawn.
    Element* form = measure ? nullptr : formOf(&e);
    if (!measure && (!form || !form->widget || !form->widget->isVisible())) {
      unfitted.insert(e.id);
      w->setGeometry(l, t, std::max(0, wd), std::max(0, ht));
      return;
    }
    unfitted.erase(e.id);
    beforeText();
    int need = static_cast<ClassicLabel*>(w)->sizeHint().width();
    if (need > wd) {
      int align = enumValue(e.prop("Alignment"), {"taLeftJustify", "taRightJustify", "taCenter"}, 0);
      if (align == 1) l -= need - wd;
      else if (align == 2) l -= (need - wd) / 2;
      wd = need;
    }
  }
  w->setGeometry(l, t, std::max(0, wd), std::max(0, ht));
}

void QtDesktop::Impl::fitLabels(const Element& form) {
  beforeText();  // before the form's first text is measured or drawn
  if (unfitted.empty()) return;
  std::vector<Element*> mine;
  for (ElementId id : unfitted)
    if (Element* l = find(id); l && formOf(l) == &form) mine.push_back(l);
  for (Element* l : mine) applyGeometry(*l, true);
}

void QtDesktop::Impl::applyFont(Element& e) {
  QWidget* w = e.widget;
  if (!w) return;
  QFont f = w->font();
  Value name = e.prop("Font.Name");
  if (!name.isNull()) f.setFamily(qs(name.asString()));
  std::int64_t height = e.prop("Font.Height").asInt(0);
  std::int64_t size = e.prop("Font.Size").asInt(0);
  if (height < 0) f.setPixelSize(static_cast<int>(-height));
  else if (height > 0) f.setPixelSize(std::max(1, static_cast<int>(height * 4 / 5)));
  else if (size > 0) f.setPointSize(static_cast<int>(size));
  Value style = e.prop("Font.Style");
  f.setBold(setContains(style, "fsBold", 0, false));
  f.setItalic(setContains(style, "fsItalic", 1, false));
  f.setUnderline(setContains(style, "fsUnderline", 2, false));
  f.setStrikeOut(setContains(style, "fsStrikeOut", 3, false));
  w->setFont(f);
  if (e.k == Kind::PageControl) static_cast<QTabWidget*>(w)->tabBar()->setFont(f);
  if (e.k == Kind::Label) applyGeometry(e);
}

void QtDesktop::Impl::applyColors(Element& e) {
  QWidget* w = e.widget;
  if (!w) return;
  QPalette pal = w->palette();
  Value fc = e.prop("Font.Color");
  if (!fc.isNull()) {
    // The font colour is for enabled controls; disabled ones keep the grey of the classic look.
    QColor c = toQColor(fc.asInt());
    for (auto group : {QPalette::Active, QPalette::Inactive})
      for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) pal.setColor(group, role, c);
  }
  Value bc = e.prop("Color");
  if (!bc.isNull()) {
    QColor c = toQColor(bc.asInt());
    switch (e.k) {
      case Kind::Edit: case Kind::Memo: case Kind::ComboBox: case Kind::ListBox: case Kind::ListView:
        // An edit inheriting the dialog's face colour still shows the window colour.
        pal.setColor(QPalette::Base, bc.asInt() == kClBtnFace ? toQColor(kClWindow) : c);
        break;
      case Kind::Label:
        static_cast<ClassicLabel*>(w)->setBackground(c);
        break;
      case Kind::Panel:
        static_cast<PanelWidget*>(w)->setBackground(c);
        break;
      case Kind::Form: case Kind::TabSheet: case Kind::GroupBox:
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Button, c);
        break;
      default:
        break;
    }
  }
  w->setPalette(pal);
}

void QtDesktop::Impl::applyFormFlags(Element& e) {
  auto* f = static_cast<FormWindow*>(e.widget.data());
  if (!f) return;
  int style = enumValue(e.prop("BorderStyle"), kBorderStyles, 2);
  BorderIcons icons = borderIcons(e.prop("BorderIcons"));
  Qt::WindowFlags flags = (style == 3 ? Qt::Dialog : Qt::Window);
  if (style == 0) {
    flags |= Qt::FramelessWindowHint;
  } else if (style == 4 || style == 5) {
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.system) flags |= Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.system) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (style != 3) {
        if (icons.minimize) flags |= Qt::WindowMinimizeButtonHint;
        if (icons.maximize && style == 2) flags |= Qt::WindowMaximizeButtonHint;
      } else if (icons.help) {
        flags |= Qt::WindowContextHelpButtonHint;
      }
    }
  }
  int formStyle = enumValue(e.prop("FormStyle"), {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}, 0);
  if (formStyle == 3) flags |= Qt::WindowStaysOnTopHint;
  if (f->windowFlags() != flags || !e.flagsApplied) {
    bool wasVisible = f->isVisible();
    f->setWindowFlags(flags);
    e.flagsApplied = true;
    if (wasVisible) f->show();
  }
}

void QtDesktop::Impl::applyGlyph(Element& e) {
  auto* b = qobject_cast<QAbstractButton*>(e.widget.data());
  if (!b) return;
  BitmapPtr g = e.prop("Glyph").asBitmap();
  QPixmap pm = g ? glyphPixmap(g, static_cast<int>(e.prop("NumGlyphs").asInt(1))) : QPixmap();
  b->setIcon(QIcon(pm));
  if (!pm.isNull()) b->setIconSize(pm.size());
  if (auto* tb = qobject_cast<QToolButton*>(b)) {
    bool text = !b->text().isEmpty();
    tb->setToolButtonStyle(pm.isNull() ? Qt::ToolButtonTextOnly
                                       : text ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  }
}

// List views as the class library publishes them: "Columns" one "caption\twidth\talignment" per
// column, "Rows" one line per row (caption and sub-items separated by tabs), "RowImages" each
// row's image index, "SelectedRows" the selected row numbers, "SmallImages.<i>" the icons and
// "SmallImages.Count" their number.
void QtDesktop::Impl::applyListViewColumns(Element& e) {
  auto* t = qobject_cast<QTreeWidget*>(e.widget.data());
  if (!t) return;
  StringList cols = e.prop("Columns").asList();
  bool report = enumValue(e.prop("ViewStyle"), {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}, 3) == 3;
  t->setHeaderHidden(!report || !e.prop("ShowColumnHeaders").asBool(true));
  int ncol = std::max<int>(1, static_cast<int>(cols.size()));
  t->setColumnCount(ncol);
  auto* header = t->headerItem();
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    QStringList parts = qs(cols[i]).split('\t');
    header->setText(i, parts.value(0));
    int align = parts.value(2).toInt();
    header->setTextAlignment(i, (align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    if (parts.size() > 1) t->setColumnWidth(i, parts[1].toInt());
  }
  t->header()->setSectionsClickable(e.prop("ColumnClick").asBool(true));
}

void QtDesktop::Impl::applyListView(Element& e) {
  auto* t = qobject_cast<QTreeWidget*>(e.widget.data());
  if (!t) return;
  int ncol = std::max(1, t->columnCount());
  std::vector<QIcon> icons;
  int count = static_cast<int>(e.prop("SmallImages.Count").asInt(0));
  for (int i = 0; i < count; ++i) {
    BitmapPtr b = e.prop(("SmallImages." + std::to_string(i)).c_str()).asBitmap();
    QImage img = toQImage(b);
    icons.push_back(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
    if (!img.isNull()) t->setIconSize(img.size());
  }
  StringList rows = e.prop("Rows").asList();
  StringList images = e.prop("RowImages").asList();
  StringList selected = e.prop("SelectedRows").asList();
  t->clear();
  QList<QTreeWidgetItem*> items;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    QStringList cells = qs(rows[r]).split('\t');
    while (cells.size() > ncol) cells.removeLast();
    auto* it = new QTreeWidgetItem(cells);
    if (r < images.size()) {
      int idx = std::atoi(images[r].c_str());
      if (idx >= 0 && idx < static_cast<int>(icons.size())) it->setIcon(0, icons[static_cast<std::size_t>(idx)]);
    }
    items << it;
  }
  t->addTopLevelItems(items);
  for (const auto& sel : selected) {
    int i = std::atoi(sel.c_str());
    if (i >= 0 && i < t->topLevelItemCount()) t->topLevelItem(i)->setSelected(true);
  }
  int focused = static_cast<int>(e.prop("ItemFocused").asInt(-1));
  if (focused < 0) focused = static_cast<int>(e.prop("ItemIndex").asInt(-1));
  if (focused >= 0 && focused < t->topLevelItemCount())
    t->setCurrentItem(t->topLevelItem(focused), 0, QItemSelectionModel::NoUpdate);
}

// All the properties are kept first, so that the geometry and the font, each made from several
// properties, are applied once, from their final values, instead of once for each part.
void QtDesktop::Impl::applyMany(ElementId id, const Desktop::PropertyList& properties) {
  Element* e = find(id);
  if (!e) return;
  for (const auto& [property, value] : properties) e->props[std::string(property)] = value;
  bool applied[4] = {};  // by Group
  for (const auto& [property, value] : properties) {
    const Group group = groupOf(property);
    if (group != Group::None) {
      if (applied[static_cast<int>(group)]) continue;
      applied[static_cast<int>(group)] = true;
    }
    apply(*e, std::string(property), value);
  }
}

void QtDesktop::Impl::apply(Element& e, const std::string& p, const Value& v) {
  QWidget* w = e.widget;
  if (e.k == Kind::MessageBox) {
    if (p == "Visible" && v.asBool() && !e.shown) showBox(e);
    return;
  }
  if (!w || e.k == Kind::Hidden) return;
  ++applying;
  struct Done { int& n; ~Done() { --n; } } done{applying};

  switch (groupOf(p)) {
    case Group::Geometry: return applyGeometry(e);
    case Group::Font: return applyFont(e);
    case Group::Colors: return applyColors(e);
    case Group::None: break;
  }
  if (p == "Enabled") {
    if (e.k != Kind::Form) {
      w->setEnabled(v.asBool(true));
      return;
    }
    // A disabled form keeps its look; it only stops taking input.
    static_cast<FormWindow*>(w)->inputBlocked = !v.asBool(true);
    if (v.asBool(true)) blocked.erase(e.id);
    else blocked.insert(e.id);
    return;
  }
  if (p == "Visible") {
    if (e.k == Kind::Form) return showForm(e, v.asBool());
    if (e.k == Kind::TabSheet) return;  // shown as its page control's current page
    w->setVisible(v.asBool(true));
    return;
  }
  if (p == "Hint") {
    w->setToolTip(e.prop("ShowHint").asBool() ? qs(v.asString()) : QString());
    return;
  }
  if (p == "ShowHint") {
    w->setToolTip(v.asBool() ? qs(e.prop("Hint").asString()) : QString());
    return;
  }
  if (p == "TabOrder" || p == "TabStop") {
    if (p == "TabStop" && focusable(e.k)) w->setFocusPolicy(v.asBool(true) ? Qt::StrongFocus : Qt::ClickFocus);
    if (Element* f = formOf(&e); f && f->widget && f->widget->isVisible()) applyTabOrder(*f);
    return;
  }
  if (p == "Cursor" || p == "Screen.Cursor") {
    // crHourGlass -11, crHandPoint -21, crIBeam -4, crAppStart -19, crCross -3, crNo -18.
    static const std::map<std::int64_t, Qt::CursorShape> shapes = {
        {-2, Qt::ArrowCursor}, {-3, Qt::CrossCursor}, {-4, Qt::IBeamCursor}, {-11, Qt::WaitCursor},
        {-18, Qt::ForbiddenCursor}, {-19, Qt::BusyCursor}, {-20, Qt::WhatsThisCursor}, {-21, Qt::PointingHandCursor},
        {-22, Qt::SizeAllCursor}};
    auto it = shapes.find(v.asInt());
    if (p == "Screen.Cursor") {
      // The screen's cursor covers every window of the program.
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
      if (it != shapes.end()) QApplication::setOverrideCursor(QCursor(it->second));
    } else if (it != shapes.end()) {
      w->setCursor(it->second);
    } else {
      w->unsetCursor();
    }
    return;
  }
  if (p == "Focused") {
    if (v.asBool()) setFocusTo(e);
    return;
  }

  switch (e.k) {
    case Kind::Form: {
      if (p == "Caption") w->setWindowTitle(qs(v.asString()));
      else if (p == "BorderStyle" || p == "BorderIcons" || p == "FormStyle") {
        applyFormFlags(e);
        applyGeometry(e);
      } else if (p == "Icon") {
        // A picture; a file name (text) cannot be drawn here and leaves the default icon.
        if (BitmapPtr b = v.asBitmap()) w->setWindowIcon(QIcon(QPixmap::fromImage(toQImage(b))));
      } else if (p == "ActiveControl") {
        std::string target = v.asString();
        for (auto& [id, el] : elements)
          if (el.name == target && formOf(&el) == &e && el.k != Kind::Form) setFocusTo(el);
      } else if (p == "Active") {
        auto* f = static_cast<FormWindow*>(w);
        if (v.asBool() && f->isVisible() && !f->isActiveWindow()) {
          f->expectActivation = true;
          toFront(f);
        }
      } else if (p == "WindowState") {
        int s = enumValue(v, {"wsNormal", "wsMinimized", "wsMaximized"}, 0);
        if (w->isVisible()) s == 1 ? w->showMinimized() : s == 2 ? w->showMaximized() : w->showNormal();
      }
      break;
    }
    case Kind::Label: {
      auto* l = static_cast<ClassicLabel*>(w);
      if (p == "Caption") l->setCaption(qs(v.asString())), applyGeometry(e);
      else if (p == "Alignment") l->setAlignment(enumValue(v, {"taLeftJustify", "taRightJustify", "taCenter"}, 0)), applyGeometry(e);
      else if (p == "Layout") l->setLayout(enumValue(v, {"tlTop", "tlCenter", "tlBottom"}, 0));
      else if (p == "WordWrap") l->setWordWrap(v.asBool()), applyGeometry(e);
      else if (p == "AutoSize") applyGeometry(e);
      else if (p == "ShowAccelChar") l->setShowAccel(v.asBool(true));
      else if (p == "Transparent") l->setTransparent(v.asBool());
      break;
    }
    case Kind::Button:
    case Kind::SpeedButton:
    case Kind::CheckBox:
    case Kind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      if (p == "Caption") {
        b->setText(mnemonicText(v.asString()));
        b->setShortcut(QKeySequence());  // Alt+letter goes to the class library as a key
        if (e.k == Kind::SpeedButton) applyGlyph(e);
      } else if (p == "Glyph" || p == "NumGlyphs") applyGlyph(e);
      else if (p == "Default") {
        if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setDefault(v.asBool());
      } else if (p == "Checked" || p == "Down") {
        if (p == "Down") b->setCheckable(true);
        b->setChecked(v.asBool());
      } else if (p == "State") {
        if (auto* cb = qobject_cast<QCheckBox*>(b)) {
          int s = enumValue(v, {"cbUnchecked", "cbChecked", "cbGrayed"}, 0);
          cb->setTristate(s == 2 || cb->isTristate());
          cb->setCheckState(s == 2 ? Qt::PartiallyChecked : s == 1 ? Qt::Checked : Qt::Unchecked);
        }
      } else if (p == "Flat") {
        if (auto* tb = qobject_cast<QToolButton*>(b)) tb->setAutoRaise(v.asBool());
        else if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setFlat(v.asBool());
      } else if (p == "GroupIndex") {
        b->setCheckable(v.asInt() != 0);
      }
      break;
    }
    case Kind::Edit: {
      auto* ed = static_cast<QLineEdit*>(w);
      if (p == "Text" || p == "Caption") {
        QString t = qs(v.asString());
        if (ed->text() != t) ed->setText(t);
      } else if (p == "PasswordChar") {
        std::string c = v.isInt() ? std::string(1, static_cast<char>(v.asInt())) : v.asString();
        bool on = !c.empty() && c != "#0" && c[0] != 0;
        ed->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
      } else if (p == "MaxLength") {
        int n = static_cast<int>(v.asInt());
        ed->setMaxLength(n > 0 ? n : 32767);
      } else if (p == "ReadOnly") ed->setReadOnly(v.asBool());
      else if (p == "SelStart") ed->setCursorPosition(static_cast<int>(v.asInt()));
      break;
    }
    case Kind::Memo: {
      auto* m = static_cast<QPlainTextEdit*>(w);
      if (p == "Lines" || p == "Text" || p == "Caption") {
        QString t = v.isList() ? qs(v.asString()) : qs(v.asString()).replace("\r\n", "\n");
        if (m->toPlainText() != t) m->setPlainText(t);
      } else if (p == "ReadOnly") m->setReadOnly(v.asBool());
      else if (p == "WordWrap") m->setLineWrapMode(v.asBool(true) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      break;
    }
    case Kind::ComboBox: {
      auto* c = static_cast<QComboBox*>(w);
      if (p == "Items") {
        c->clear();
        for (const auto& s : v.asList()) c->addItem(qs(s));
        c->setCurrentIndex(static_cast<int>(e.prop("ItemIndex").asInt(-1)));
        if (c->isEditable()) c->setEditText(qs(e.prop("Text").asString()));
      } else if (p == "ItemIndex") c->setCurrentIndex(static_cast<int>(v.asInt(-1)));
      else if (p == "Text" || p == "Caption") {
        if (c->isEditable()) c->setEditText(qs(v.asString()));
        else c->setCurrentIndex(c->findText(qs(v.asString())));
      } else if (p == "Style") {
        int s = enumValue(v, {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}, 0);
        c->setEditable(s != 2 && s != 3 && s != 4);
      } else if (p == "DropDownCount") c->setMaxVisibleItems(static_cast<int>(v.asInt(8)));
      else if (p == "MaxLength" && c->lineEdit()) {
        int n = static_cast<int>(v.asInt());
        c->lineEdit()->setMaxLength(n > 0 ? n : 32767);
      }
      break;
    }
    case Kind::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      if (p == "Items") {
        l->clear();
        for (const auto& s : v.asList()) l->addItem(qs(s));
        l->setCurrentRow(static_cast<int>(e.prop("ItemIndex").asInt(-1)));
      } else if (p == "ItemIndex") l->setCurrentRow(static_cast<int>(v.asInt(-1)));
      break;
    }
    case Kind::ListView: {
      auto* t = static_cast<QTreeWidget*>(w);
      if (p == "Columns" || p == "ViewStyle" || p == "ShowColumnHeaders" || p == "ColumnClick") applyListViewColumns(e);
      else if (p == "Rows" || p == "RowImages" || p == "SelectedRows" || p == "ItemFocused" || p == "SmallImages.Count")
        applyListView(e);
      else if (p == "RowSelect") t->setAllColumnsShowFocus(v.asBool());
      else if (p == "HideSelection") {
        // The selection stays highlighted when the list is not focused.
        QPalette pal = t->palette();
        if (!v.asBool(true)) pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
        t->setPalette(pal);
      } else if (p == "GridLines") t->setStyleSheet(v.asBool() ? "QTreeView::item { border: 1px solid #c0c0c0; }" : "");
      break;
    }
    case Kind::GroupBox:
      if (p == "Caption") static_cast<QGroupBox*>(w)->setTitle(mnemonicText(v.asString()));
      break;
    case Kind::Panel: {
      auto* pn = static_cast<PanelWidget*>(w);
      if (p == "Caption") pn->setCaption(qs(v.asString()));
      else if (p == "BevelOuter" || p == "BevelInner" || p == "BevelWidth") {
        const std::initializer_list<const char*> kinds = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
        pn->setBevels(enumValue(e.has("BevelOuter") ? e.prop("BevelOuter") : Value(2), kinds, 2),
                      enumValue(e.prop("BevelInner"), kinds, 0), static_cast<int>(e.prop("BevelWidth").asInt(1)));
      } else if (p == "BorderStyle") pn->setSingleBorder(enumValue(v, {"bsNone", "bsSingle"}, 0) == 1);
      else if (p == "Alignment") pn->setAlignment(enumValue(v, {"taLeftJustify", "taRightJustify", "taCenter"}, 2));
      break;
    }
    case Kind::Bevel: {
      auto* b = static_cast<BevelWidget*>(w);
      if (p == "Shape")
        b->setShape(enumValue(v, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}, 0));
      else if (p == "Style") b->setRaised(enumValue(v, {"bsLowered", "bsRaised"}, 0) == 1);
      break;
    }
    case Kind::Image: {
      auto* im = static_cast<ImageWidget*>(w);
      if (p == "Picture") {
        BitmapPtr b = v.asBitmap();
        im->setImage(toQImage(b));
      } else if (p == "Stretch") im->setStretch(v.asBool());
      else if (p == "Center") im->setCenter(v.asBool());
      else if (p == "Proportional") im->setProportional(v.asBool());
      break;
    }
    case Kind::PageControl: {
      auto* t = static_cast<QTabWidget*>(w);
      if (p == "ActivePageIndex" || p == "TabIndex") {
        int i = static_cast<int>(v.asInt(-1));
        if (i >= 0 && i < t->count()) t->setCurrentIndex(i);
      } else if (p == "ActivePage") {
        for (ElementId c : e.children)
          if (Element* s = find(c); s && s->name == v.asString() && s->widget) t->setCurrentWidget(s->widget);
      }
      break;
    }
    case Kind::TabSheet: {
      auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
      int idx = tabs ? tabs->indexOf(w) : -1;
      if (idx < 0) break;
      if (p == "Caption") tabs->setTabText(idx, mnemonicText(v.asString()));
      else if (p == "TabVisible") {
        // The tab bar's own flag: the tab widget's would hide the page as well, and a wizard's
        // pages are shown without their tabs.
        const int current = tabs->currentIndex();
        tabs->tabBar()->setTabVisible(idx, v.asBool(true));
        bool any = false;
        for (int i = 0; i < tabs->count(); ++i) any = any || tabs->tabBar()->isTabVisible(i);
        tabs->tabBar()->setVisible(any);
        if (current >= 0 && tabs->currentIndex() != current) tabs->setCurrentIndex(current);
      }
      else if (p == "PageIndex") {
        int to = static_cast<int>(v.asInt());
        if (to >= 0 && to < tabs->count() && to != idx) tabs->tabBar()->moveTab(idx, to);
      }
      break;
    }
    case Kind::StatusBar: {
      auto* sb = static_cast<StatusBarWidget*>(w);
      if (p == "SimplePanel") sb->setSimple(v.asBool());
      else if (p == "SimpleText" || p == "Caption") sb->setSimpleText(qs(v.asString()));
      else if (p == "Panels") {
        QStringList l;
        for (const auto& s : v.asList()) l << qs(s);
        sb->setPanels(l);
      } else if (p == "SizeGrip") sb->setSizeGrip(v.asBool(true));
      break;
    }
    case Kind::ProgressBar: {
      auto* pb = static_cast<QProgressBar*>(w);
      pb->setTextVisible(false);
      if (p == "Min") pb->setMinimum(static_cast<int>(v.asInt()));
      else if (p == "Max") pb->setMaximum(static_cast<int>(v.asInt(100)));
      else if (p == "Position") pb->setValue(static_cast<int>(v.asInt()));
      break;
    }
    default:
      break;
  }
}

void QtDesktop::Impl::setFocusTo(Element& e) {
  if (!e.widget) return;
  QWidget* w = e.widget;
  Element* f = formOf(&e);
  if (f && f->widget && f->widget->isVisible()) w->setFocus(Qt::OtherFocusReason);
  else if (f && f->widget) f->widget->setProperty("simhostFocus", QVariant::fromValue<qulonglong>(e.id));
}

void QtDesktop::Impl::applyTabOrder(Element& form) {
  std::vector<QWidget*> chain;
  std::function<void(Element&)> walk = [&](Element& parent) {
    std::vector<Element*> kids;
    for (ElementId c : parent.children)
      if (Element* k = find(c)) kids.push_back(k);
    std::stable_sort(kids.begin(), kids.end(), [](Element* a, Element* b) {
      return a->prop("TabOrder").asInt(1 << 20) < b->prop("TabOrder").asInt(1 << 20);
    });
    for (Element* k : kids) {
      if (k->widget && focusable(k->k)) chain.push_back(k->widget);
      walk(*k);
    }
  };
  walk(form);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void QtDesktop::Impl::showForm(Element& e, bool visible) {
  auto* f = static_cast<FormWindow*>(e.widget.data());
  if (!f) return;
  if (!visible) {
    f->hide();
    e.shown = false;
    return;
  }
  if (e.shown && f->isVisible()) return;
  applyFormFlags(e);
  applyGeometry(e);
  fitLabels(e);
  int pos = enumValue(e.prop("Position"), kPositions, 0);
  if (pos == 4 || pos == 5) {
    // Centred on the screen, unless the class library already placed it so.
    QRect scr = QGuiApplication::primaryScreen()->availableGeometry();
    int w = static_cast<int>(e.prop("Width").asInt()), h = static_cast<int>(e.prop("Height").asInt());
    int cx = scr.x() + (scr.width() - w) / 2, cy = scr.y() + (scr.height() - h) / 2;
    if (std::abs(f->x() - cx) > 2 || std::abs(f->y() - cy) > 2) f->move(std::max(0, cx), std::max(0, cy));
  }
  applyTabOrder(e);
  e.shown = true;
  e.painted = false;
  e.shotPending = !shotDir.empty();
  f->expectActivation = true;
  f->show();
  toFront(f);
  QVariant pending = f->property("simhostFocus");
  if (pending.isValid()) {
    f->setProperty("simhostFocus", QVariant());
    if (Element* c = find(pending.toULongLong())) setFocusTo(*c);
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

bool QtDesktop::Impl::eventFilter(QObject* o, QEvent* ev) {
  QEvent::Type type = ev->type();
  bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  bool mouse = type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonPress;
  if (!key && !mouse) return false;
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) return false;
  Element* e = elementOfWidget(w);
  if (!e) return false;
  Element* form = formOf(e);
  if (!form || form->k != Kind::Form || !form->widget || w->window() != form->widget) return false;
  if (blocked.count(form->id)) {
    if (type == QEvent::MouseButtonPress) QApplication::beep();
    return true;
  }
  if (mouse) {
    // Controls without a click signal of their own: labels, images, panels, and the edits,
    // whose click also moves the class library's focus to them.
    auto* m = static_cast<QMouseEvent*>(ev);
    if (m->button() != Qt::LeftButton || e->widget != w) return false;
    bool editLike = e->k == Kind::Edit || e->k == Kind::Memo || e->k == Kind::ComboBox;
    bool plain = e->k == Kind::Label || e->k == Kind::Image || e->k == Kind::Panel || e->k == Kind::Bevel ||
                 e->k == Kind::StatusBar || e->k == Kind::GroupBox || e->k == Kind::ProgressBar;
    if (editLike && type == QEvent::MouseButtonPress) post(e->id, InputKind::Click);
    else if (plain && type == QEvent::MouseButtonRelease && w->rect().contains(m->pos())) post(e->id, InputKind::Click);
    else if ((plain || editLike) && type == QEvent::MouseButtonDblClick) post(e->id, InputKind::DoubleClick);
    return false;
  }
  // A key travels up the parents until one takes it; it is our input once, at its first stop.
  QWidget* focus = QApplication::focusWidget();
  if (focus ? w != focus : !w->isWindow()) return false;
  auto* k = static_cast<QKeyEvent*>(ev);
  Qt::KeyboardModifiers mods = k->modifiers();
  if (k->key() == Qt::Key_Space && (mods & Qt::AltModifier)) return false;  // the system menu
  int vk = virtualKey(k->key());
  bool press = type == QEvent::KeyPress;
  if (vk) {
    Input in;
    in.kind = press ? InputKind::KeyDown : InputKind::KeyUp;
    in.key = vk;
    in.shift = mods & Qt::ShiftModifier;
    in.ctrl = mods & Qt::ControlModifier;
    in.alt = mods & Qt::AltModifier;
    post(*e, in);
  }
  bool text = textWidget(w);
  // Typed characters: an edit types them itself (and reports its new text); other controls
  // get them as key presses. Alt and Ctrl combinations are not characters.
  if (press && !text && !(mods & (Qt::AltModifier | Qt::ControlModifier)) && !k->text().isEmpty() &&
      (k->text()[0].unicode() >= 0x20 || k->text()[0].unicode() == 0x08)) {
    Input in;
    in.kind = InputKind::Char;
    in.text = ss(k->text().left(1));
    post(*e, in);
  }
  // What the class library does itself: the dialog keys (Tab, Enter, Esc, Alt+letter), the
  // space bar of check boxes and radio buttons, and moving through lists and combo boxes.
  if (vk == 0x09 || vk == 0x1B || (mods & Qt::AltModifier)) return true;
  if (vk == 0x0D) return e->k != Kind::Memo;
  if (vk == 0x20 && (e->k == Kind::CheckBox || e->k == Kind::RadioButton)) return true;
  bool nav = vk == 0x21 || vk == 0x22 || vk == 0x23 || vk == 0x24 || vk == 0x26 || vk == 0x28;
  if (nav && (e->k == Kind::ListBox || e->k == Kind::ListView || (e->k == Kind::ComboBox && !text))) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Message boxes

void QtDesktop::Impl::showBox(Element& e) {
  ElementId id = e.id;
  e.shown = true;
  QWidget* ownerWindow = nullptr;
  auto owner = reinterpret_cast<HWND>(static_cast<std::intptr_t>(e.prop("Owner").asInt()));
  if (owner) {
    auto it = formByHwnd.find(owner);
    if (it != formByHwnd.end())
      if (Element* f = find(it->second)) ownerWindow = f->widget;
  }
  BoxContent content;
  content.caption = qs(e.prop("Caption").asString());
  content.text = qs(e.prop("Text").asString());
  content.buttons = e.prop("Buttons").asString();
  content.icon = e.prop("Icon").asString();
  content.defaultButton = static_cast<int>(e.prop("DefaultButton").asInt(0));
  e.returnTo = ownerWindow && ownerWindow->isVisible() ? ownerWindow : QApplication::activeWindow();
  auto* box = makeMessageBox(content, ownerWindow, [this, id](int answer) { answerBox(id, answer); });
  box->setProperty(kElementProperty, QVariant::fromValue<qulonglong>(id));
  e.widget = box;
  if (!shotDir.empty()) {
    e.shotPending = true;
    static_cast<FormWindow*>(box)->onPainted = [this, id]() {
      Element* el = find(id);
      if (el && el->shotPending) {
        el->painted = true;
        el->shotPending = false;
        QTimer::singleShot(0, this, [this, id]() { takeShot(id); });
      }
    };
  }
  box->show();
  toFront(box);
}

// The window a box came over is active again once it goes, so that its focused control has the
// keyboard (and shows its focus rectangle), as on Windows. No activation input: the user did
// not bring it to the front.
void QtDesktop::Impl::returnFromBox(Element& box) {
  QWidget* back = box.returnTo;
  box.returnTo = nullptr;
  if (!back || !back->isVisible() || back == box.widget) return;
  if (auto* f = dynamic_cast<FormWindow*>(back)) f->expectActivation = true;
  toFront(back);
}

void QtDesktop::Impl::answerBox(ElementId id, int answer) {
  Element* e = find(id);
  if (!e || e->answered) return;
  e->answered = true;
  if (e->widget) e->widget->hide();
  returnFromBox(*e);
  Input in;
  in.kind = InputKind::MessageBoxAnswer;
  in.index = answer;
  post(*e, in);
}

// ---------------------------------------------------------------------------------------------
// System menu: the window's own items as user32 keeps them, or a "SystemMenu" property
// ("id\ttext" lines, an empty text for a separator) when the class library publishes one.

void QtDesktop::Impl::systemMenu(ElementId formId, QPoint at) {
  Element* e = find(formId);
  if (!e || !e->widget || blocked.count(formId)) return;
  int style = enumValue(e->prop("BorderStyle"), kBorderStyles, 2);
  BorderIcons icons = borderIcons(e->prop("BorderIcons"));
  // A window without a system menu (no biSystemMenu, or no frame at all) has none to open.
  if (!icons.system || style == 0) return;
  struct Item {
    UINT id;
    QString text;
    bool enabled;
  };
  std::vector<Item> items;
  if (e->has("SystemMenu")) {
    for (const auto& line : e->prop("SystemMenu").asList()) {
      QStringList parts = qs(line).split('\t');
      items.push_back({static_cast<UINT>(parts.value(0).toUInt(nullptr, 0)), parts.mid(1).join('\t'), true});
    }
  } else if (e->hwnd) {
    for (const MenuItem& it : inputPort().systemMenuItems(e->hwnd))
      items.push_back({it.id, it.separator ? QString() : qs(it.text), it.enabled});
  }
  if (items.empty()) return;
  auto* menu = new QMenu(e->widget);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const Item& it : items) {
    if (it.text.isEmpty()) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(it.text);
    UINT sc = it.id & 0xFFF0;
    bool fixed = style != 2 && style != 5;
    if (!it.enabled || (sc == 0xF120 && !e->widget->isMaximized() && !e->widget->isMinimized()) ||
        (sc == 0xF000 && fixed) || (sc == 0xF020 && !icons.minimize) || (sc == 0xF030 && (!icons.maximize || fixed)))
      a->setEnabled(false);
    UINT cmd = it.id;
    QObject::connect(a, &QAction::triggered, this, [this, formId, cmd]() {
      Element* f = find(formId);
      if (!f || blocked.count(formId)) return;
      Input in;
      in.kind = InputKind::SysCommand;
      in.index = static_cast<int>(cmd);
      post(*f, in);
    });
  }
  menu->popup(at);
}

// ---------------------------------------------------------------------------------------------
// Screenshots

QImage QtDesktop::Impl::windowImage(Element& e, bool asPainted) {
  if (!e.widget) return {};
  fitLabels(e);
  // What the offscreen platform painted for the window, taken from its backing store instead
  // of painting the whole window again (changes not painted yet are painted first). The store
  // paints into an image, which is read where it is (shared, not copied as grabWindow does).
  QImage painted;
  if (asPainted && QGuiApplication::platformName() == "offscreen" && e.widget->isVisible()) {
    QCoreApplication::sendPostedEvents(e.widget, QEvent::UpdateRequest);
    QBackingStore* store = e.widget->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) painted = *static_cast<QImage*>(device);
  }
  if (e.k == Kind::MessageBox) {
    const std::string buttons = e.prop("Buttons").asString();
    BorderIcons icons{true, false, false, false};
    icons.closeEnabled = boxCanCancel(buttons);
    return renderFramed(e.widget, qs(e.prop("Caption").asString()), QPixmap(), 3, icons, true, painted);
  }
  int style = enumValue(e.prop("BorderStyle"), kBorderStyles, 2);
  QPixmap icon;
  if (BitmapPtr b = e.prop("Icon").asBitmap()) icon = QPixmap::fromImage(toQImage(b));
  return renderFramed(e.widget, qs(e.prop("Caption").asString()), icon, style, borderIcons(e.prop("BorderIcons")),
                      e.widget->isActiveWindow() || !e.widget->isVisible(), painted);
}

void QtDesktop::Impl::takeShot(ElementId id) {
  Element* e = find(id);
  if (!e || !e->widget || !e->widget->isVisible()) return;
  std::string base = e->name.empty() ? (e->k == Kind::MessageBox ? "MessageBox" : e->kind) : e->name;
  int n = ++shotCounts[base];
  std::string path = shotDir + "/" + base + "-" + std::to_string(n) + ".png";
  if (windowImage(*e, true).save(qs(path), "PNG")) shots.push_back(path);
}

// ---------------------------------------------------------------------------------------------

namespace {
QtDesktop* g_current = nullptr;
int g_argc = 1;
char g_arg0[] = "simhost";
char* g_argv[] = {g_arg0, nullptr};

void setUpApplication() {
  if (QStyle* s = QStyleFactory::create("Windows")) QApplication::setStyle(s);
  QApplication::setPalette(QApplication::style()->standardPalette());
  QPalette pal = QApplication::palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  pal.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
  pal.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  // Disabled controls show grey text, as the classic look does.
  for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
    pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  QApplication::setPalette(pal);
  // The dialog fonts of the forms, on the fonts a Linux desktop has.
  QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans", "Liberation Sans", "Sans Serif"});
  QFont::insertSubstitutions("Microsoft Sans Serif", {"DejaVu Sans", "Liberation Sans", "Sans Serif"});
  QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans", "Sans Serif"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
  QFont::insertSubstitutions("Verdana", {"DejaVu Sans", "Sans Serif"});
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif", "Serif"});
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono", "Monospace"});
  QFont f("MS Sans Serif");
  f.setPixelSize(11);
  QApplication::setFont(f);
}
}  // namespace

QtDesktop::QtDesktop() : impl_(std::make_unique<Impl>(this)) {
  if (!qApp) {
    impl_->ownApp = std::make_unique<QApplication>(g_argc, g_argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  setUpApplication();
  qApp->installEventFilter(impl_.get());
  g_current = this;
}

QtDesktop::~QtDesktop() {
  if (g_current == this) g_current = nullptr;
  // A replaced desktop is destroyed only when the process ends, after parts of the toolkit
  // are gone: the windows and the application object are left to the process's end.
  (void)impl_.release();
}

ElementId QtDesktop::create(ElementId parent, const std::string& kind, const std::string& name, HWND hwnd) {
  ElementId id = impl_->next++;
  impl_->onGui([this, id, parent, kind, name, hwnd]() { impl_->make(id, parent, kind, name, hwnd); });
  return id;
}

void QtDesktop::set(ElementId id, const std::string& property, const Value& value) {
  impl_->onGui([this, id, property, value]() {
    Element* e = impl_->find(id);
    if (!e) return;
    e->props[property] = value;
    impl_->apply(*e, property, value);
  });
}

void QtDesktop::setMany(ElementId id, const PropertyList& properties) {
  if (QThread::currentThread() == qApp->thread()) return impl_->applyMany(id, properties);
  // Posted: the names are only lent for the call.
  std::vector<std::pair<std::string, Value>> owned(properties.begin(), properties.end());
  impl_->onGui([this, id, owned = std::move(owned)]() {
    PropertyList lent;
    lent.reserve(owned.size());
    for (const auto& [property, value] : owned) lent.emplace_back(property, value);
    impl_->applyMany(id, lent);
  });
}

void QtDesktop::destroy(ElementId id) {
  impl_->onGui([this, id]() { impl_->destroyTree(id); });
}

void QtDesktop::windowChanged(HWND hwnd, WindowEvent event, std::int64_t value) {
  impl_->onGui([this, hwnd, event, value]() {
    auto it = impl_->formByHwnd.find(hwnd);
    if (it == impl_->formByHwnd.end()) return;
    Element* e = impl_->find(it->second);
    if (!e || !e->widget) return;
    auto* f = static_cast<FormWindow*>(e->widget.data());
    switch (event) {
      case WindowEvent::Enabled:
        // A disabled window keeps its look; it only stops taking input.
        f->inputBlocked = value == 0;
        if (value == 0) impl_->blocked.insert(e->id);
        else impl_->blocked.erase(e->id);
        break;
      case WindowEvent::Shown:
        if (!f->isVisible()) break;
        if (value == 2 || value == 6 || value == 7) f->showMinimized();  // SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE
        else if (value == 3) f->showMaximized();
        else if (value == 9 || value == 1) f->showNormal();
        break;
      case WindowEvent::Foreground:
      case WindowEvent::BroughtToTop:
        if (f->isMinimized()) f->showNormal();
        f->expectActivation = true;
        toFront(f);
        break;
      default:
        break;
    }
  });
}

void QtDesktop::beep(UINT) {
  impl_->onGui([]() { QApplication::beep(); });
}

void QtDesktop::showHelp(const HelpView& view) {
  impl_->onGui([this, view]() { impl_->showHelp(view); });
}

QWidget* QtDesktop::helpWindow() const { return impl_->help.get(); }

bool QtDesktop::openUrl(const std::string& url) {
  QUrl u(QString::fromStdString(url));
  if (!u.isValid() || (u.scheme() != "http" && u.scheme() != "https")) return false;
  return QDesktopServices::openUrl(u);
}

void QtDesktop::waitForEvents(int timeoutMs) {
  if (timeoutMs == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  if (timeoutMs > 0) impl_->waitTimer.start(timeoutMs);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  impl_->waitTimer.stop();
}

void QtDesktop::wake() {
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr)) d->wakeUp();
}

int QtDesktop::screenWidth() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

int QtDesktop::screenHeight() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

void QtDesktop::processEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::vector<std::string> QtDesktop::placeholders() const {
  std::vector<std::string> out;
  for (auto& [id, e] : impl_->elements)
    if (e.k == Kind::Unknown) {
      Element* f = impl_->formOf(&impl_->elements.at(id));
      out.push_back((f ? f->name : std::string("?")) + "." + e.name + " (" + e.kind + ")");
    }
  return out;
}

std::vector<ElementId> QtDesktop::visibleForms() const {
  std::vector<ElementId> out;
  for (auto& [id, e] : impl_->elements)
    if ((e.k == Kind::Form || e.k == Kind::MessageBox) && e.widget && e.widget->isVisible()) out.push_back(id);
  return out;
}

std::string QtDesktop::name(ElementId id) const {
  Element* e = impl_->find(id);
  return e ? e->name : std::string();
}

bool QtDesktop::saveWindowImage(ElementId form, const std::string& pngPath) {
  Element* e = impl_->find(form);
  if (!e || (e->k != Kind::Form && e->k != Kind::MessageBox)) return false;
  QImage img = impl_->windowImage(*e);
  return !img.isNull() && img.save(qs(pngPath), "PNG");
}

bool QtDesktop::painted(ElementId form) const {
  Element* e = impl_->find(form);
  return e && e->painted;
}

std::vector<std::string> QtDesktop::screenshots() const { return impl_->shots; }

QWidget* QtDesktop::widget(ElementId id) const {
  Element* e = impl_->find(id);
  if (!e) return nullptr;
  if (const Element* f = impl_->formOf(e)) impl_->fitLabels(*f);  // as it will be shown
  return e->widget.data();
}

QtDesktop* current() { return g_current; }

namespace {

// Whether the X display `name` can be opened, asked of the X library itself: libxcb, through
// which Xlib connects and which Qt's xcb platform uses. So every display Xlib accepts counts
// (a socket file, the abstract socket alone, TCP), with its authorisation checked.
bool xDisplayOpens(const char* name) {
  static void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!xcb) return false;  // then Qt's xcb platform cannot run either
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
  if (!connect || !hasError || !disconnect) return false;
  void* c = connect(name, nullptr);  // never null: a failed connection reports its error
  const bool ok = c && hasError(c) == 0;
  if (c) disconnect(c);
  return ok;
}

}  // namespace

bool displayAvailable() {
  auto set = [](const char* n) {
    const char* v = std::getenv(n);
    return v && *v;
  };
  if (set("QT_QPA_PLATFORM")) return true;
  if (set("WAYLAND_DISPLAY")) {
    std::string w = std::getenv("WAYLAND_DISPLAY");
    const char* rt = std::getenv("XDG_RUNTIME_DIR");
    std::string path = w[0] == '/' ? w : std::string(rt ? rt : "") + "/" + w;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) return true;
  }
  if (set("DISPLAY")) return xDisplayOpens(std::getenv("DISPLAY"));
  return false;
}

}  // namespace desktop::qt

namespace desktop {

std::unique_ptr<Desktop> createQtDesktop() {
  if (!qApp && !qt::displayAvailable()) return nullptr;
  return std::make_unique<qt::QtDesktop>();
}

}  // namespace desktop
