// The phone-book entry dialog of the simulated PC: a new entry (RasCreatePhonebookEntryA) or
// an existing one (RasEditPhonebookEntryA). Modal on the caller's loop; it reads and writes the
// phone book only through the Ras* calls, as the system's own dialog does.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "sysprograms/sysprograms.h"
#include "win32/buffers.h"
#include "win32/user32.h"

namespace sysprograms {

using namespace vcl;

namespace {

constexpr const char* kNewCaption = "New Connection";
constexpr const char* kBaseName = "New Connection";

bool sameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isVpn(const std::string& deviceType) { return sameText(deviceType, RASDT_Vpn); }

using win32::fieldText;

// The two-call read of a RAS record list: one record first, then the size RAS asked for.
template <class Rec, class Call>
DWORD enumRecords(std::vector<Rec>& out, Call call) {
  std::vector<Rec> buf(1);
  buf[0].dwSize = sizeof(Rec);
  DWORD cb = sizeof(Rec), count = 0;
  DWORD r = call(buf.data(), &cb, &count);
  if (r == ERROR_BUFFER_TOO_SMALL) {
    buf.assign(std::max<std::size_t>(1, (cb + sizeof(Rec) - 1) / sizeof(Rec)), Rec{});
    for (Rec& rec : buf) rec.dwSize = sizeof(Rec);
    cb = static_cast<DWORD>(buf.size() * sizeof(Rec));
    count = 0;
    r = call(buf.data(), &cb, &count);
  }
  if (r != 0) return r;
  buf.resize(std::min<std::size_t>(count, buf.size()));
  out = std::move(buf);
  return 0;
}

// One entry's RASENTRY (an empty name: the defaults of a new entry), read with the size probe.
DWORD readEntry(const std::string& name, RASENTRYA& out) {
  DWORD size = 0;
  DWORD r = RasGetEntryPropertiesA(nullptr, name.c_str(), nullptr, &size, nullptr, nullptr);
  if (r != ERROR_BUFFER_TOO_SMALL) return r == 0 ? ERROR_INVALID_SIZE : r;
  std::vector<BYTE> buf(std::max<std::size_t>(size, sizeof(RASENTRYA)), 0);
  auto* entry = reinterpret_cast<RASENTRYA*>(buf.data());
  entry->dwSize = sizeof(RASENTRYA);
  size = static_cast<DWORD>(buf.size());
  r = RasGetEntryPropertiesA(nullptr, name.c_str(), entry, &size, nullptr, nullptr);
  if (r == 0) std::memcpy(&out, buf.data(), sizeof(RASENTRYA));
  return r;
}

bool entryExists(const std::string& name) {
  DWORD size = 0;
  return RasGetEntryPropertiesA(nullptr, name.c_str(), nullptr, &size, nullptr, nullptr) == ERROR_BUFFER_TOO_SMALL;
}

std::string rasErrorText(DWORD error) {
  char text[512] = {0};
  std::string number = "error " + std::to_string(error);
  if (RasGetErrorStringA(error, text, sizeof text) != 0 || !*text) return number + ".";
  return std::string(text) + " (" + number + ")";
}

}  // namespace

std::vector<RasDevice> EnumRasDevices(DWORD* error) {
  std::vector<RASDEVINFOA> records;
  DWORD r = enumRecords(records, [](RASDEVINFOA* b, DWORD* cb, DWORD* n) { return RasEnumDevicesA(b, cb, n); });
  if (error) *error = r;
  std::vector<RasDevice> out;
  for (const RASDEVINFOA& d : records) out.push_back({fieldText(d.szDeviceType), fieldText(d.szDeviceName)});
  return out;
}

std::string ProposeEntryName() {
  std::vector<RASENTRYNAMEA> names;
  enumRecords(names,
              [](RASENTRYNAMEA* b, DWORD* cb, DWORD* n) { return RasEnumEntriesA(nullptr, nullptr, b, cb, n); });
  auto taken = [&](const std::string& candidate) {
    return std::any_of(names.begin(), names.end(),
                       [&](const RASENTRYNAMEA& e) { return sameText(fieldText(e.szEntryName), candidate); });
  };
  if (!taken(kBaseName)) return kBaseName;
  for (int n = 2;; ++n) {
    std::string candidate = std::string(kBaseName) + " " + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

DWORD ReadEntryFields(const std::string& name, EntryFields& out) {
  RASENTRYA entry{};
  if (DWORD r = readEntry(name, entry)) return r;
  out.name = name;
  out.deviceType = fieldText(entry.szDeviceType);
  out.deviceName = fieldText(entry.szDeviceName);
  out.phoneNumber = fieldText(entry.szLocalPhoneNumber);
  return 0;
}

DWORD WriteEntryFields(const EntryFields& fields, bool create) {
  RASENTRYA entry{};
  if (DWORD r = readEntry(create ? std::string() : fields.name, entry)) return r;
  entry.dwSize = sizeof(RASENTRYA);
  if (create) {
    if (entry.dwFramingProtocol == 0) entry.dwFramingProtocol = RASFP_Ppp;
    if (entry.dwfNetProtocols == 0) entry.dwfNetProtocols = RASNP_Ip;
  }
  win32::putField(entry.szDeviceType, fields.deviceType);
  win32::putField(entry.szDeviceName, fields.deviceName);
  win32::putField(entry.szLocalPhoneNumber, fields.phoneNumber);
  return RasSetEntryPropertiesA(nullptr, fields.name.c_str(), &entry, sizeof(RASENTRYA), nullptr, 0);
}

DWORD RunEntryDialog(const rasapi::EntryDialogRequest& request) {
  if (!Application) return ERROR_CANCELLED;
  struct Owned {
    TRasEntryDialog* p = nullptr;
    ~Owned() {
      if (p) Free(p);
    }
  } dialog;
  try {
    dialog.p = new TRasEntryDialog(Application);
    dialog.p->DoCreate();
  } catch (const std::exception&) {
    return ERROR_UNKNOWN;
  }
  DWORD error = 0;
  if (!dialog.p->Prepare(request.create, request.entryName, error)) return error;
  return dialog.p->ShowModal() == mrOk ? 0 : ERROR_CANCELLED;
}

TRasEntryDialog::TRasEntryDialog(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TRasEntryDialog, FormShow);
  VCL_HANDLER(TRasEntryDialog, CbDeviceChange);
  VCL_HANDLER(TRasEntryDialog, BtnOKClick);
  VCL_FIELD(EdName);
  VCL_FIELD(CbDevice);
  VCL_FIELD(EdPhone);
  VCL_FIELD(LblPhone);
  VCL_FIELD(BtnOK);
  VCL_FIELD(BtnCancel);
  LoadFromResource("simhost_rasentry.dfm");
}

bool TRasEntryDialog::Prepare(bool create, const std::string& name, DWORD& error) {
  create_ = create;
  error = 0;
  original_ = EntryFields{};
  if (!create) {
    error = ReadEntryFields(name, original_);
    if (error) return false;
  }
  devices_ = EnumRasDevices();
  if (!create && !original_.deviceName.empty()) {
    // A device that has gone stays the entry's choice until the user picks another.
    bool known = std::any_of(devices_.begin(), devices_.end(),
                             [&](const RasDevice& d) { return sameText(d.name, original_.deviceName); });
    if (!known) devices_.push_back({original_.deviceType, original_.deviceName});
  }
  CbDevice->Items->Clear();
  for (const RasDevice& d : devices_) CbDevice->Items->Add(d.name);
  int chosen = -1;
  for (std::size_t i = 0; i < devices_.size() && chosen < 0; ++i) {
    if (create ? !isVpn(devices_[i].type) : sameText(devices_[i].name, original_.deviceName))
      chosen = static_cast<int>(i);
  }
  if (chosen < 0 && !devices_.empty()) chosen = 0;
  CbDevice->ItemIndex = chosen;
  if (create) {
    Caption = kNewCaption;
    EdName->Text = ProposeEntryName();
    EdName->ReadOnly = false;
    EdPhone->Text = "";
  } else {
    // Renaming is the phone book's business, not the entry editor's.
    Caption = original_.name;
    EdName->Text = original_.name;
    EdName->ReadOnly = true;
    EdPhone->Text = original_.phoneNumber;
  }
  showPhoneLabel();
  return true;
}

void TRasEntryDialog::showPhoneLabel() {
  const int i = CbDevice->ItemIndex;
  const bool vpn = i >= 0 && static_cast<std::size_t>(i) < devices_.size() && isVpn(devices_[i].type);
  LblPhone->Caption = vpn ? "&Host name or IP address:" : "&Phone number:";
}

void TRasEntryDialog::FormShow(TObject*) {
  TEdit* first = create_ ? EdName : EdPhone;
  ActiveControl = first;
  first->SelectAll();
}

void TRasEntryDialog::CbDeviceChange(TObject*) { showPhoneLabel(); }

void TRasEntryDialog::BtnOKClick(TObject*) {
  const std::string caption = Caption.get().str();
  auto warn = [&](const std::string& text, TEdit* field) {
    MessageBoxA(GetHandle(), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
    if (field) {
      FocusControl(field);
      field->SelectAll();
    }
  };
  EntryFields f;
  f.name = create_ ? EdName->Text.get().str() : original_.name;
  f.phoneNumber = EdPhone->Text.get().str();
  const int i = CbDevice->ItemIndex;
  if (i >= 0 && static_cast<std::size_t>(i) < devices_.size()) {
    f.deviceType = devices_[i].type;
    f.deviceName = devices_[i].name;
  }
  if (create_ && f.name.empty()) return warn("Type a name for the connection.", EdName);
  if (create_ && entryExists(f.name))
    return warn("A connection named \"" + f.name + "\" already exists. Type another name.", EdName);
  if (f.deviceName.empty()) {
    MessageBoxA(GetHandle(), "Choose the device to connect with.", caption.c_str(), MB_OK | MB_ICONWARNING);
    FocusControl(CbDevice);
    return;
  }
  if (f.phoneNumber.empty())
    return warn(isVpn(f.deviceType) ? "Type the host name or IP address to connect to." : "Type the phone number to dial.",
                EdPhone);
  const DWORD r = WriteEntryFields(f, create_);
  if (r == ERROR_INVALID_NAME) return warn("The connection name is not valid. Type another name.", EdName);
  if (r != 0) {
    MessageBoxA(GetHandle(), ("The connection could not be saved.\n" + rasErrorText(r)).c_str(), caption.c_str(),
                MB_OK | MB_ICONERROR);
    return;
  }
  ModalResult = mrOk;
}

}  // namespace sysprograms
