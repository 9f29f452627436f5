#include "vpn_dialer/Wizard.h"

#include <vector>

#include "vpn_dialer/Main.h"
#include "vpn_dialer/entrysteps.h"
#include "vpn_dialer/newentry.h"
#include "win32/buffers.h"
#include "win32/rasapi32.h"
#include "win32/user32.h"

using namespace vcl;

TFormWizard* FormWizard = nullptr;

namespace {

constexpr const char* kHostEmpty = "The Host name or IP address cannot be NULL. Please fill in the blank field.";
constexpr const char* kNoVpnDevice =
    "No VPN device is installed on this computer, so the connection cannot be created.";

}  // namespace

TFormWizard::TFormWizard(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormWizard, BitBtn1Click);
  VCL_HANDLER(TFormWizard, BitBtn2Click);
  VCL_HANDLER(TFormWizard, BitBtn3Click);
  VCL_HANDLER(TFormWizard, BitBtn4Click);
  VCL_HANDLER(TFormWizard, FormActivate);
  VCL_HANDLER(TFormWizard, FormKeyDown);
  VCL_HANDLER(TFormWizard, CheckBoxFDClick);
  VCL_HANDLER(TFormWizard, cbFDialingChange);
  VCL_HANDLER(TFormWizard, bbtnAdvAClick);
  VCL_HANDLER(TFormWizard, bbtnHelpClick);
  VCL_FIELD(Panel1);
  VCL_FIELD(Image1);
  VCL_FIELD(PageControl1);
  VCL_FIELD(TabSheet1);
  VCL_FIELD(TabSheet2);
  VCL_FIELD(TabSheet3);
  VCL_FIELD(TabSheet4);
  VCL_FIELD(TabSheet5);
  VCL_FIELD(edtName);
  VCL_FIELD(edtVPN);
  VCL_FIELD(edtUserName);
  VCL_FIELD(edtPassword);
  VCL_FIELD(CheckBoxP);
  VCL_FIELD(GroupBox1);
  VCL_FIELD(CheckBoxFD);
  VCL_FIELD(cbFDialing);
  VCL_FIELD(bbtnAdvA);
  VCL_FIELD(CheckBoxC);
  VCL_FIELD(bbtnHelp);
  VCL_FIELD(BitBtn1);
  VCL_FIELD(BitBtn2);
  VCL_FIELD(BitBtn3);
  VCL_FIELD(BitBtn4);
  LoadFromResource("Wizard.dfm");
}

// ---- pages ----

void TFormWizard::showPage(int page, TWinControl* focus) {
  Page = page;
  PageControl1->ActivePageIndex = page - 1;
  BitBtn1->Enabled = page != 1;
  BitBtn2->Visible = page != 5;
  BitBtn4->Visible = page == 5;
  if (focus->CanFocus()) focus->SetFocus();
}

void TFormWizard::GoNamePage() { showPage(1, BitBtn2); }
void TFormWizard::GoHostPage() { showPage(2, edtVPN); }
void TFormWizard::GoAccountPage() { showPage(3, edtUserName); }
void TFormWizard::GoFirstDialPage() { showPage(4, BitBtn2); }
void TFormWizard::GoFinishPage() { showPage(5, BitBtn4); }

void TFormWizard::goPage(int page) {
  switch (page) {
    case 1: GoNamePage(); break;
    case 2: GoHostPage(); break;
    case 3: GoAccountPage(); break;
    case 4: GoFirstDialPage(); break;
    case 5: GoFinishPage(); break;
    default: break;
  }
}

bool TFormWizard::nameTaken(const AnsiString& name) const {
  for (const AnsiString& n : FormMain->cbDialList->Items->ToVector())
    if (SameEntryName(n.str(), name.str())) return true;
  return false;
}

void TFormWizard::BitBtn1Click(TObject*) { goPage(WizardBackPage(Page, IsWin9x())); }

void TFormWizard::BitBtn2Click(TObject*) {
  if (Page == 1) {
    if (edtName->Text.IsEmpty()) {
      ShowEntryWarning(this, kEntryNameEmpty);
      FocusAll(edtName);
      return;
    }
    if (nameTaken(edtName->Text)) {
      FocusAll(edtName);
      ShowEntryWarning(this, kEntryNameExists);
      return;
    }
  } else if (Page == 2 && edtVPN->Text.IsEmpty()) {
    ShowEntryWarning(this, kHostEmpty);
    FocusAll(edtVPN);
    return;
  }
  goPage(WizardNextPage(Page, IsWin9x()));
}

void TFormWizard::BitBtn3Click(TObject*) { Close(); }

void TFormWizard::BitBtn4Click(TObject*) {
  const int device = FormMain->cbModem->ItemIndex;
  if (device < 0 || static_cast<std::size_t>(device) >= DeviceBuf.Capacity<RASDEVINFOA>()) {
    ShowEntryWarning(this, kNoVpnDevice);
    return;
  }
  // Finish never replaces an entry: a name the phone book already holds, in any letter case,
  // goes back to the name page.
  const AnsiString name = edtName->Text;
  RasSizeProbe existing = ProbeEntrySize(name.c_str());
  if (existing.result == 0 || existing.result == ERROR_BUFFER_TOO_SMALL) {
    GoNamePage();
    FocusAll(edtName);
    ShowEntryWarning(this, kEntryNameExists);
    return;
  }

  const DWORD size = NewEntrySize(false);
  EntryBuf.Reset(std::max<DWORD>(size, sizeof(RASENTRYA)));
  const RASDEVINFOA* info = DeviceBuf.Record<RASDEVINFOA>(static_cast<std::size_t>(device));
  const bool preview = IsWin9x() || CheckBoxP->Checked;
  FillNewVpnEntry(*EntryBuf.As<RASENTRYA>(), edtVPN->Text.get().str(), win32::fieldText(info->szDeviceType),
                  FormMain->cbModem->Text.get().str(), preview);
  DWORD r = RasSetEntryPropertiesA(nullptr, name.c_str(), EntryBuf.As<RASENTRYA>(), sizeof(RASENTRYA), nullptr, 0);
  if (r != 0) {
    ShowRasFailure(this, "RasSetEntryProperties", r, " ");
    return;
  }

  FormMain->SelectName = name;
  FormMain->FormActivate(this);
  if (StoreCredentials(name, edtUserName->Text, edtPassword->Text) == CredentialsStore::Failed)
    ShowEntryBox(this, "RasSetEntryDialParams failed!", MB_ICONERROR);
  if (IsWin9x()) {
    const int i = cbFDialing->ItemIndex;
    const AnsiString chosen = i >= 0 ? cbFDialing->Items->Strings(i) : AnsiString();
    WriteEntrySettings(name, CheckBoxP->Checked, FirstDialSetting(CheckBoxFD->Checked, i, chosen.str()));
  }
  FormMain->ConnectNow = CheckBoxC->Checked;
  FormMain->SelectName = name;
  FormMain->FormActivate(this);
  ModalResult = mrOk;
}

void TFormWizard::FormActivate(TObject*) { GoNamePage(); }

void TFormWizard::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_ESCAPE: Close(); return;
    case VK_RETURN:
      if (BitBtn4->Visible)
        BitBtn4Click(BitBtn4);
      else if (BitBtn2->Visible)
        BitBtn2Click(BitBtn2);
      return;
    case VK_F1: bbtnHelpClick(this); return;
    default: break;
  }
  if (!Shift.Contains(ssAlt)) return;
  if (Page == 1 && Key == 'A') FocusAll(edtName);
  if (Page == 2 && Key == 'H') FocusAll(edtVPN);
  if (Page == 3 && Key == 'U') FocusAll(edtUserName);
  if (Page == 3 && Key == 'A') FocusAll(edtPassword);
}

// ---- the first-dial entry ----

void TFormWizard::CheckBoxFDClick(TObject*) { FollowFirstDialBox(CheckBoxFD, cbFDialing, bbtnAdvA); }

void TFormWizard::cbFDialingChange(TObject*) {
  FirstDialChosen(this, cbFDialing, [this] { FillFirstDialList(); });
}

void TFormWizard::bbtnAdvAClick(TObject*) {
  FirstDialProperties(this, cbFDialing, [this] { FillFirstDialList(); });
}

void TFormWizard::FillFirstDialList() {
  std::vector<AnsiString> all, dialUp;
  if (!ReadEntryLists(all, dialUp)) return;
  FillFirstDialItems(cbFDialing, dialUp);
  cbFDialing->ItemIndex = cbFDialing->Items->Count - 1;
}

void TFormWizard::bbtnHelpClick(TObject*) { ShowHelp(HELP_WIZARD); }
