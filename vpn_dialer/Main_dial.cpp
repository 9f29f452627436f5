// Dialling: the dial events, the redial countdown, the connect and hang-up commands, and the
// connection poll.
#include "vpn_dialer/Main.h"

using namespace vcl;

void TFormMain::RasEventWndProc(TMessage& Message) { SavedWindowProc(Message); }

bool TFormMain::StartDial() { return false; }

void TFormMain::LoadRedialSettings(const AnsiString&) {}

void TFormMain::TimerDialingTimer(TObject*) {}

void TFormMain::RedialNow() {}

void TFormMain::WaitWithMessages(DWORD, bool) {}

void TFormMain::btnConnectClick(TObject*) {}

bool TFormMain::AskCredentials() { return false; }

void TFormMain::TimerEnumConnTimer(TObject*) {}

void TFormMain::OnConnectionStatus(TForm*, const AnsiString&, DWORD, const AnsiString&, const AnsiString&) {}
