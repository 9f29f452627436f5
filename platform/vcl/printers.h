// The class library's printer list: the installed printers as the spooler enumerates them, the
// chosen one, and the one call that hands a finished document to the spooler as a print job.
//
// The list follows the system family: on the NT family each entry is a printer's name; on
// Windows 9x each entry is the printer's name, " on " and one of its ports, one entry for each
// port the printer has. DeviceName() gives the printer name behind an entry in both cases.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/sysutils.h"
#include "win32/types.h"

namespace vcl {

class EPrinter : public Exception { using Exception::Exception; };

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
  VCL_SELF(TPrinter);

 public:
  // Reads the printer list from the spooler (an empty list when the spooler fails).
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;
  AnsiString ClassName() const override { return "TPrinter"; }

  // The installed printers, in the spooler's order.
  TStrings* const Printers;

  // The chosen entry; reading while none was chosen gives the default printer's entry (-1
  // when there is no default printer). Setting -1 chooses the default printer; any other
  // value outside the list is an EPrinter "Printer selected is not valid".
  int GetPrinterIndex() const;
  void SetPrinterIndex(int index);
  VCL_PROPERTY(PrinterIndex, GetPrinterIndex, SetPrinterIndex);

  // Reads the list again; the choice goes back to the default printer.
  void Refresh();

  // The spooler's printer name behind entry `index` (-1: the default printer); "" when the
  // entry does not exist.
  std::string DeviceName(int index) const;
  // The port of entry `index` (on the NT family every port of the printer, as the spooler
  // lists them), "" when the entry does not exist.
  std::string PortName(int index) const;
  // The entry of the default printer, -1 when there is none (or it is not in the list).
  int DefaultIndex() const;

 private:
  struct Entry {
    std::string device;
    std::string port;
  };
  std::vector<Entry> entries_;
  int index_ = -1;
};

// The application's printer object, made on first use.
TPrinter* Printer();
// Replaces it (the old one is destroyed; null makes a fresh one on next use). Returns the new.
TPrinter* SetPrinter(TPrinter* p);

// One finished print job: how the hand-over to the spooler went.
struct SpoolResult {
  bool ok = false;
  DWORD jobId = 0;
  std::string failedCall;  // "OpenPrinterA", "StartDocPrinterA", ... when !ok
  DWORD error = 0;         // GetLastError of the failed call
  // "OpenPrinterA failed for printer 'X' (error 1801)"; "" on success.
  std::string Message(const std::string& printer) const;
};

// Sends `data` to the printer named `printer` as one RAW job with one page, titled
// `document`: open, start the document and its page, write in chunks, end the page and the
// document, close. Every handle opened is closed; a failed step ends the job there.
SpoolResult SpoolRawDocument(const std::string& printer, const std::string& document, const std::string& data);

}  // namespace vcl
