// TRasObj: the one object through which the client reads the default phone book and drives
// the Remote Access Service. It keeps a snapshot of the phone book in parallel arrays that share
// one index (the entry index of the rest of the program), dials with a window as notifier,
// hangs up by entry name, polls the active connections and names states and errors.
#pragma once

#include "vcl/classes.h"
#include "vcl/forms.h"
#include "vpn_dialer/rasbuf.h"
#include "win32/rasapi32.h"

// The poll's report: the form it reports to, the entry name, the RASCONNSTATE, the device name
// and the device type.
using TConnectionReport = void (*)(vcl::TForm* Form, const vcl::AnsiString& EntryName, DWORD State,
                                   const vcl::AnsiString& DeviceName, const vcl::AnsiString& DeviceType);

class TRasObj {
 public:
  TRasObj();
  ~TRasObj();
  TRasObj(const TRasObj&) = delete;
  TRasObj& operator=(const TRasObj&) = delete;

  // Re-reads the RAS devices (the constructor's read).
  void EnumDevices();
  // Re-reads the entry names, each entry's properties and stored dial parameters.
  void EnumEntries();

  // Null (or the empty text) for an index below 0 or not below EntryCount. GetEntry is also
  // null for an entry whose properties could not be read.
  RASENTRYA* GetEntry(int index);
  // Callers may change the record (user name, password) before SaveDialParams or Dial.
  RASDIALPARAMSA* GetDialParams(int index);
  vcl::AnsiString GetEntryName(int index) const;
  int GetEntryCount() const { return EntryCount; }
  int GetDeviceCount() const { return DeviceCount; }

  // Stores the entry's dial parameters as they stand; true when RAS stored them.
  bool SaveDialParams(int index, bool removePassword);
  // Dials the entry with the window as the receiver of the dial events; true when RAS took it.
  bool Dial(int index, HWND notifier);
  // Hangs up the connection of that name (case ignored); true when found and RAS took it.
  bool HangUp(const vcl::AnsiString& entryName);
  // The active connection of that name (case ignored; the last match wins).
  bool FindConnection(const vcl::AnsiString& entryName, HRASCONN& connection);
  // Reports each active connection whose status can be read and each name gone since the last
  // poll (as RASCS_Disconnected); returns the number of active connections.
  int CheckConnections(TConnectionReport report, vcl::TForm* form);

  static vcl::AnsiString GetStateText(int state);
  static vcl::AnsiString GetErrorText(int code);
  UINT GetDialEventMsg() const { return DialEventMsg; }
  // The names reported connected at the last poll.
  const vcl::TStringList& GetConnectedNames() const { return *ConnectedNames; }

 private:
  RasBlock Devices;
  int DeviceCount = 0;
  RasBlock Entries;
  RasBlock EntryNames;
  RasBlock DialParams;
  int EntryCount = 0;
  UINT DialEventMsg = 0;
  std::unique_ptr<vcl::TStringList> ConnectedNames;
  // Whether Entries[i] holds the entry's properties (false: both reads failed).
  std::vector<bool> EntryRead;
  // Counts the polls begun, so that a poll can tell that another ran inside one of its reports.
  unsigned PollCount = 0;
};
