#include "vcl/printers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "win32/beyond_windows.h"
#include "win32/kernel32.h"
#include "win32/sysinfo.h"
#include "win32/winspool.h"

namespace vcl {

namespace {

bool ntFamily() {
  OSVERSIONINFOA vi{};
  vi.dwOSVersionInfoSize = sizeof vi;
  if (!GetVersionExA(&vi)) return true;
  return vi.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The level-2 records of the local printers and connections, with the two-call protocol (the
// list may grow between the calls: ask again while the buffer is too small).
bool enumPrinters(std::vector<BYTE>& buf, DWORD& count) {
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD need = 0;
  count = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    BYTE* p = buf.empty() ? nullptr : buf.data();
    if (EnumPrintersA(flags, nullptr, 2, p, static_cast<DWORD>(buf.size()), &need, &count)) return true;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || need <= buf.size()) return false;
    buf.assign(need, 0);
  }
  return false;
}

std::vector<std::string> splitPorts(const char* ports) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* c = ports ? ports : ""; ; ++c) {
    if (*c == ',' || *c == '\0') {
      std::size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
      if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
      cur.clear();
      if (*c == '\0') break;
    } else {
      cur += *c;
    }
  }
  return out;
}

std::string defaultPrinterName() {
  DWORD size = 0;
  if (GetDefaultPrinterA(nullptr, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return "";
  std::string name(size, '\0');
  if (!GetDefaultPrinterA(&name[0], &size)) return "";
  name.resize(std::strlen(name.c_str()));
  return name;
}

}  // namespace

TPrinter::TPrinter() : Printers(new TStringList) { Refresh(); }

TPrinter::~TPrinter() { delete Printers; }

void TPrinter::Refresh() {
  entries_.clear();
  Printers->BeginUpdate();
  Printers->Clear();
  std::vector<BYTE> buf;
  DWORD count = 0;
  if (enumPrinters(buf, count)) {
    bool nt = ntFamily();
    const auto* recs = reinterpret_cast<const PRINTER_INFO_2A*>(buf.data());
    for (DWORD i = 0; i < count; ++i) {
      std::string name = recs[i].pPrinterName ? recs[i].pPrinterName : "";
      if (name.empty()) continue;
      if (nt) {
        entries_.push_back({name, recs[i].pPortName ? recs[i].pPortName : ""});
        Printers->Add(AnsiString(name));
        continue;
      }
      // Windows 9x lists a printer once for each of its ports.
      for (const std::string& port : splitPorts(recs[i].pPortName)) {
        entries_.push_back({name, port});
        Printers->Add(AnsiString(name + " on " + port));
      }
    }
  }
  Printers->EndUpdate();
  index_ = -1;
}

int TPrinter::DefaultIndex() const {
  std::string def = defaultPrinterName();
  if (def.empty()) return -1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].device == def) return static_cast<int>(i);
  return -1;
}

int TPrinter::GetPrinterIndex() const { return index_ >= 0 ? index_ : DefaultIndex(); }

void TPrinter::SetPrinterIndex(int index) {
  if (index < -1 || index >= static_cast<int>(entries_.size())) throw EPrinter("Printer selected is not valid");
  index_ = index;
}

std::string TPrinter::DeviceName(int index) const {
  if (index == -1) return defaultPrinterName();
  if (index < 0 || index >= static_cast<int>(entries_.size())) return "";
  return entries_[static_cast<std::size_t>(index)].device;
}

std::string TPrinter::PortName(int index) const {
  if (index == -1) index = DefaultIndex();
  if (index < 0 || index >= static_cast<int>(entries_.size())) return "";
  return entries_[static_cast<std::size_t>(index)].port;
}

namespace {
std::unique_ptr<TPrinter>& printerSlot() {
  static std::unique_ptr<TPrinter> p;
  return p;
}
}  // namespace

TPrinter* Printer() {
  auto& p = printerSlot();
  if (!p) p.reset(new TPrinter);
  return p.get();
}

TPrinter* SetPrinter(TPrinter* p) {
  printerSlot().reset(p);
  return p;
}

// ---- print jobs ----

std::string SpoolResult::Message(const std::string& printer) const {
  if (ok) return "";
  return failedCall + " failed for printer '" + printer + "' (error " + std::to_string(error) + ")";
}

SpoolResult SpoolRawDocument(const std::string& printer, const std::string& document, const std::string& data) {
  SpoolResult r;
  auto fail = [&r](const char* call) {
    r.failedCall = call;
    r.error = GetLastError();
    if (r.error == 0) r.error = ERROR_INVALID_PRINTER_NAME;  // never report a failure as code 0
    return r;
  };
  if (printer.empty()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return fail("OpenPrinterA");
  }
  PRINTER_DEFAULTSA use{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE raw = nullptr;
  std::string name = printer;
  if (!OpenPrinterA(&name[0], &raw, &use)) return fail("OpenPrinterA");
  winspool::PrinterHandle h(raw);

  std::string docName = document, datatype = "RAW";
  DOC_INFO_1A doc{&docName[0], nullptr, &datatype[0]};
  // A step that fails leaves the rest to ClosePrinter, which ends a document left open.
  r.jobId = StartDocPrinterA(h.get(), 1, reinterpret_cast<LPBYTE>(&doc));
  if (r.jobId == 0) return fail("StartDocPrinterA");
  if (!StartPagePrinter(h.get())) return fail("StartPagePrinter");

  constexpr std::size_t kChunk = 64 * 1024;
  std::size_t done = 0;
  while (done < data.size()) {
    DWORD want = static_cast<DWORD>(std::min(kChunk, data.size() - done));
    DWORD written = 0;
    if (!WritePrinter(h.get(), const_cast<char*>(data.data() + done), want, &written)) return fail("WritePrinter");
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return fail("WritePrinter");
    }
    done += written;
  }

  if (!EndPagePrinter(h.get())) return fail("EndPagePrinter");
  if (!EndDocPrinter(h.get())) return fail("EndDocPrinter");
  h.reset();
  r.ok = true;
  return r;
}

}  // namespace vcl
