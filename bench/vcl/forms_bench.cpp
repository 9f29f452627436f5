// Creating the forms of a program from their embedded resources: 16 forms of 20 controls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/clock.h"
#include "host/root.h"
#include "temp_root.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/resources.h"
#include "vcl/stdctrls.h"
#include "win32/user32.h"

namespace {

using namespace vcl;

// A page like the wizard's: labels, buttons, an edit, a combo box, a panel with a check box,
// a list view with columns and a timer.
std::string pageText(int n) {
  std::string s = "object Page" + std::to_string(n) + ": TPage" + std::to_string(n) + "\n";
  s += "  Left = 200\n  Top = 120\n  Width = 503\n  Height = 385\n  Caption = 'Page " + std::to_string(n) + "'\n";
  s += "  BorderIcons = []\n  BorderStyle = bsDialog\n  Position = poScreenCenter\n  Font.Name = 'MS Sans Serif'\n";
  s += "  Font.Height = -11\n  OnShow = FormShow\n";
  for (int i = 0; i < 10; ++i)
    s += "  object Label" + std::to_string(i) + ": TLabel\n    Left = 180\n    Top = " + std::to_string(10 + 16 * i) +
         "\n    Width = 250\n    Height = 13\n    Caption = 'This wizard helps you to install the printer sharing'\n  end\n";
  const char* buttons[] = {"BtnBack", "BtnNext", "Button1"};
  for (int i = 0; i < 3; ++i)
    s += std::string("  object ") + buttons[i] + ": TButton\n    Left = " + std::to_string(232 + 80 * i) +
         "\n    Top = 328\n    Width = 75\n    Height = 25\n    Caption = '&Next >'\n    TabOrder = " + std::to_string(i) +
         "\n    OnClick = BtnClick\n  end\n";
  s += "  object Edit1: TEdit\n    Left = 180\n    Top = 200\n    MaxLength = 15\n    TabOrder = 3\n  end\n";
  s += "  object ComboBox1: TComboBox\n    Left = 180\n    Top = 230\n    Style = csDropDownList\n    Items.Strings = (\n"
       "      'first'\n      'second')\n  end\n";
  s += "  object Panel1: TPanel\n    Left = 180\n    Top = 260\n    Width = 200\n    Height = 40\n"
       "    object CheckBox1: TCheckBox\n      Left = 4\n      Top = 4\n      Caption = 'Set this printer as default printer'\n"
       "      Checked = True\n    end\n  end\n";
  s += "  object ListView1: TListView\n    Left = 8\n    Top = 8\n    Width = 160\n    Height = 300\n    ViewStyle = vsReport\n"
       "    Columns = <\n      item\n        Width = 20\n      end\n      item\n        Caption = 'Device'\n        Width = 122\n"
       "      end>\n  end\n";
  s += "  object Timer1: TTimer\n    Interval = 1000\n    Enabled = False\n    OnTimer = Tick\n  end\n";
  s += "end\n";
  return s;
}

struct Resources {
  std::vector<std::string> names, texts;
  std::vector<EmbeddedFile> files;
  Resources() {
    for (int i = 0; i < 16; ++i) {
      names.push_back("benchpage" + std::to_string(i) + ".dfm");
      texts.push_back(pageText(i));
    }
    for (int i = 0; i < 16; ++i)
      files.push_back({names[i].c_str(), reinterpret_cast<const unsigned char*>(texts[i].data()), texts[i].size()});
    RegisterEmbeddedFiles(files.data(), files.size());
  }
};

class TPage : public TForm {
 public:
  TPage(TComponent* owner, const std::string& res) : TForm(owner) {
    RegisterHandlerFn<TNotifyEvent>("FormShow", [](TObject*) {});
    RegisterHandlerFn<TNotifyEvent>("BtnClick", [](TObject*) {});
    RegisterHandlerFn<TNotifyEvent>("Tick", [](TObject*) {});
    LoadFromResource(res);
  }
};

// Loads the 16 forms; with `windows`, also makes each form's windows and desktop elements
// (what its first show does).
void run(benchmark::State& state, bool windows) {
  static Resources res;
  simhost::testing::TempRoot root(host::WindowsVersion::WinXP, "vcl-bench");
  host::Clock::instance().useVirtual(0);
  ResetApplicationForTesting();
  for (auto _ : state) {
    for (int i = 0; i < 16; ++i) {
      auto* page = new TPage(Application, res.names[static_cast<std::size_t>(i)]);
      if (windows) page->HandleNeeded();
      benchmark::DoNotOptimize(page);
    }
    state.PauseTiming();
    ResetApplicationForTesting();
    state.ResumeTiming();
  }
}

void BM_Create16FormsOf20Controls(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_Create16FormsOf20Controls)->Unit(benchmark::kMillisecond);

void BM_Create16FormsWithTheirWindows(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_Create16FormsWithTheirWindows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
