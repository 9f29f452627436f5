// The registry functions on the hives: persistence, case rules, enumeration order, the two-call
// protocol and error codes, fault injection, a corrupt hive, and two processes writing at once.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "host/files.h"
#include "host/hive.h"
#include "host_fixture.h"
#include "win32/advapi32.h"
#include "win32/advapi32_host.h"
#include "win32/beyond_windows.h"

namespace {

using win32::ScopedHKey;

class RegistryTest : public HostRootTest {
 protected:
  void SetUp() override {
    HostRootTest::SetUp();
    baseHandles_ = win32::openRegistryKeyCount();
  }
  void TearDown() override {
    EXPECT_EQ(win32::openRegistryKeyCount(), baseHandles_) << "a key handle was not closed";
    HostRootTest::TearDown();
  }
  HKEY create(HKEY root, const char* path, DWORD* disposition = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k,
                              disposition),
              ERROR_SUCCESS);
    return k;
  }
  static LONG setSz(HKEY k, const char* name, const std::string& v) {
    return RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()), static_cast<DWORD>(v.size() + 1));
  }
  static LONG setDword(HKEY k, const char* name, DWORD v) {
    return RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  }
  // The hive as the file on disk holds it, parsed afresh.
  host::reg::Key onDisk(host::reg::Root r) {
    const char* name = host::reg::hiveFileName(r);
    return host::reg::parseRegText(host::readFile(hivePath(name)), r, name);
  }
  int baseHandles_ = 0;
};

TEST_F(RegistryTest, ValuesPersistInTheHiveFile) {
  DWORD disposition = 0;
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", &disposition));
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(setSz(k.get(), "DefaultEntry", "Office VPN"), ERROR_SUCCESS);
  ASSERT_EQ(setDword(k.get(), "ShowMessageFirstDial", 0), ERROR_SUCCESS);
  k.reset();

  host::reg::Key cu = onDisk(host::reg::Root::CurrentUser);
  const host::reg::Key* t = cu.findPath({"Software", "Tavo", "Tunvia"});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->value("DefaultEntry")->data, host::reg::szData("Office VPN"));
  EXPECT_EQ(t->value("ShowMessageFirstDial")->data, host::reg::dwordData(0));

  host::resetRoot();  // as a new process would start
  ScopedHKey again(create(HKEY_CURRENT_USER, "Software\\Tavo\\Tunvia", &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  char buf[64];
  DWORD size = sizeof buf, type = 0;
  ASSERT_EQ(RegQueryValueExA(again.get(), "defaultentry", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 11u);
  EXPECT_STREQ(buf, "Office VPN");
}

TEST_F(RegistryTest, EveryValueTypeKeepsItsTypeAndBytesAcrossProcesses) {
  struct TypeCase {
    const char* name;
    DWORD type;
    std::string data;
    const char* inFile;  // how the hive file writes it
  };
  const TypeCase cases[] = {
      {"Sz", REG_SZ, std::string("C:\\Program Files\0", 17), "\"Sz\"=\"C:\\\\Program Files\"\n"},
      {"Expand", REG_EXPAND_SZ, std::string("%SystemRoot%\0", 13), "\"Expand\"=hex(2):25,53,"},
      {"Dword", REG_DWORD, std::string("\x2c\x01\0\0", 4), "\"Dword\"=dword:0000012c\n"},
      {"Binary", REG_BINARY, std::string("\x0a\0\xff", 3), "\"Binary\"=hex:0a,00,ff\n"},
      {"Multi", REG_MULTI_SZ, std::string("a\0bc\0\0", 6), "\"Multi\"=hex(7):61,00,62,63,00,00\n"},
  };
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Types"));
  for (const TypeCase& c : cases)
    ASSERT_EQ(RegSetValueExA(k.get(), c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                             static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS)
        << c.name;
  const std::string text = host::readFile(hivePath("HKCU.reg"));
  host::resetRoot();  // read back as a new process would
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(text.find(c.inFile), std::string::npos) << text;
    char buf[64];
    DWORD type = 0, size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(k.get(), c.name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::string(buf, size), c.data);
  }
}

TEST_F(RegistryTest, NamesIgnoreCaseButKeepTheCaseTheyWereCreatedWith) {
  ScopedHKey k(create(HKEY_LOCAL_MACHINE, "Software\\Tavo\\MixedCase"));
  ASSERT_EQ(setDword(k.get(), "Prompt", 1), ERROR_SUCCESS);
  ASSERT_EQ(setDword(k.get(), "PROMPT", 2), ERROR_SUCCESS);
  ScopedHKey upper;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\\\tavo\\mixedcase\\", 0, KEY_READ, upper.out()),
            ERROR_SUCCESS)
      << "leading, doubled and trailing backslashes are accepted";
  char name[32];
  DWORD nameSize = sizeof name, v = 0, vSize = sizeof v;
  ASSERT_EQ(RegEnumValueA(upper.get(), 0, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &vSize),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "Prompt");
  EXPECT_EQ(nameSize, 6u);
  EXPECT_EQ(v, 2u);
  EXPECT_EQ(RegEnumValueA(upper.get(), 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  ScopedHKey tavo;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\TAVO", 0, KEY_READ, tavo.out()), ERROR_SUCCESS);
  bool found = false;
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof name;
    if (RegEnumKeyExA(tavo.get(), i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    found = found || std::string(name) == "MixedCase";
  }
  EXPECT_TRUE(found);
}

TEST_F(RegistryTest, SubkeysAndValuesEnumerateInInsertionOrder) {
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Order"));
  for (const char* sub : {"zulu", "Alpha", "mike"}) ScopedHKey s(create(k.get(), sub));
  for (const char* val : {"b", "C", "a"}) ASSERT_EQ(setSz(k.get(), val, val), ERROR_SUCCESS);
  host::resetRoot();  // and the order survives the file
  std::vector<std::string> keys, values;
  char name[32];
  DWORD n;
  for (DWORD i = 0; n = sizeof name, RegEnumKeyExA(k.get(), i, name, &n, nullptr, nullptr, nullptr, nullptr) == 0; ++i)
    keys.push_back(name);
  for (DWORD i = 0; n = sizeof name, RegEnumValueA(k.get(), i, name, &n, nullptr, nullptr, nullptr, nullptr) == 0; ++i)
    values.push_back(name);
  EXPECT_EQ(keys, (std::vector<std::string>{"zulu", "Alpha", "mike"}));
  EXPECT_EQ(values, (std::vector<std::string>{"b", "C", "a"}));
  DWORD subKeys = 0, maxSub = 0, nValues = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &nValues, &maxName,
                             &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(maxSub, 5u);
  EXPECT_EQ(nValues, 3u);
  EXPECT_EQ(maxName, 1u);
  EXPECT_EQ(maxData, 2u);
}

// RegQueryValueExA and RegEnumValueA share the two-call protocol.
struct TwoCall {
  const char* what;
  bool withBuffer;
  DWORD bufferSize;
  LONG rc;
  DWORD sizeAfter;
  bool copied;
};

TEST_F(RegistryTest, TwoCallProtocolForValueData) {
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\TwoCall"));
  ASSERT_EQ(setSz(k.get(), "Text", "hello"), ERROR_SUCCESS);  // 6 bytes with its zero
  const TwoCall cases[] = {
      {"size only", false, 0, ERROR_SUCCESS, 6, false},
      {"size only, size ignored", false, 99, ERROR_SUCCESS, 6, false},
      {"too small", true, 5, ERROR_MORE_DATA, 6, false},
      {"zero size", true, 0, ERROR_MORE_DATA, 6, false},
      {"exact", true, 6, ERROR_SUCCESS, 6, true},
      {"larger", true, 64, ERROR_SUCCESS, 6, true},
  };
  for (const TwoCall& c : cases) {
    for (bool viaEnum : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (viaEnum ? " (RegEnumValueA)" : " (RegQueryValueExA)"));
      char buf[64];
      std::memset(buf, '#', sizeof buf);
      DWORD size = c.bufferSize, type = 0;
      BYTE* data = c.withBuffer ? reinterpret_cast<BYTE*>(buf) : nullptr;
      LONG rc;
      if (viaEnum) {
        char name[16];
        DWORD nameSize = sizeof name;
        rc = RegEnumValueA(k.get(), 0, name, &nameSize, nullptr, &type, data, &size);
      } else {
        rc = RegQueryValueExA(k.get(), "Text", nullptr, &type, data, &size);
      }
      EXPECT_EQ(rc, c.rc);
      EXPECT_EQ(size, c.sizeAfter);
      EXPECT_EQ(type, REG_SZ);
      if (c.copied) {
        EXPECT_STREQ(buf, "hello");
      } else {
        EXPECT_EQ(buf[0], '#') << "the buffer is left alone";
      }
    }
  }
}

TEST_F(RegistryTest, NameBuffersThatAreTooSmallGiveMoreData) {
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Names"));
  ScopedHKey s(create(k.get(), "Twelve chars"));
  ASSERT_EQ(setDword(k.get(), "Twelve chars", 1), ERROR_SUCCESS);
  char name[13];
  for (DWORD size : {DWORD{0}, DWORD{1}, DWORD{12}}) {
    DWORD n = size;
    EXPECT_EQ(RegEnumKeyExA(k.get(), 0, name, &n, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA) << size;
    n = size;
    EXPECT_EQ(RegEnumValueA(k.get(), 0, name, &n, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA) << size;
  }
  DWORD n = 13;
  EXPECT_EQ(RegEnumKeyExA(k.get(), 0, name, &n, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(n, 12u);
  EXPECT_EQ(RegEnumKeyA(k.get(), 0, name, 13), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Twelve chars");
}

TEST_F(RegistryTest, ErrorCodes) {
  ScopedHKey parent(create(HKEY_CURRENT_USER, "Software\\Errors\\Child"));
  ScopedHKey errors;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Errors", 0, KEY_ALL_ACCESS, errors.out()), ERROR_SUCCESS);
  ScopedHKey readOnly;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Errors", 0, KEY_READ, readOnly.out()), ERROR_SUCCESS);
  HKEY bogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234567));
  DWORD size = 4, v = 0, reserved = 0;
  char name[8];
  DWORD nameSize = sizeof name;
  HKEY out = reinterpret_cast<HKEY>(1);

  struct Case {
    const char* what;
    std::function<LONG()> call;
    LONG rc;
  };
  const Case cases[] = {
      {"open a missing key", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nope", 0, KEY_READ, &out); },
       ERROR_FILE_NOT_FOUND},
      {"open with no result pointer", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"open under a bogus handle", [&] { return RegOpenKeyExA(bogus, "x", 0, KEY_READ, &out); }, ERROR_INVALID_HANDLE},
      {"create with no sub-key", [&] { return RegCreateKeyExA(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query a missing value", [&] { return RegQueryValueExA(errors.get(), "nope", nullptr, nullptr, nullptr, &size); },
       ERROR_FILE_NOT_FOUND},
      {"query the unset default value", [&] { return RegQueryValueExA(errors.get(), nullptr, nullptr, nullptr, nullptr, &size); },
       ERROR_FILE_NOT_FOUND},
      {"query with reserved set", [&] { return RegQueryValueExA(errors.get(), "x", &reserved, nullptr, nullptr, &size); },
       ERROR_INVALID_PARAMETER},
      {"query with data but no size", [&] { return RegQueryValueExA(errors.get(), "x", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query a bogus handle", [&] { return RegQueryValueExA(bogus, "x", nullptr, nullptr, nullptr, &size); },
       ERROR_INVALID_HANDLE},
      {"query with no key open (handle 0)", [&] { return RegQueryValueExA(nullptr, "x", nullptr, nullptr, nullptr, &size); },
       ERROR_INVALID_HANDLE},
      {"set through a read-only handle", [&] { return setDword(readOnly.get(), "x", 1); }, ERROR_ACCESS_DENIED},
      {"create under a read-only handle", [&] { return RegCreateKeyExA(readOnly.get(), "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr); },
       ERROR_ACCESS_DENIED},
      {"set with data missing", [&] { return RegSetValueExA(errors.get(), "x", 0, REG_BINARY, nullptr, 4); },
       ERROR_INVALID_PARAMETER},
      {"value name with a line break", [&] { return setDword(errors.get(), "a\nb", 1); }, ERROR_INVALID_PARAMETER},
      {"key name with a line break", [&] { return RegCreateKeyExA(errors.get(), "x\r\n[y]", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"delete a missing value", [&] { return RegDeleteValueA(errors.get(), "nope"); }, ERROR_FILE_NOT_FOUND},
      {"delete a value through a read-only handle", [&] { return RegDeleteValueA(readOnly.get(), "nope"); }, ERROR_ACCESS_DENIED},
      {"delete a missing key", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Nope"); }, ERROR_FILE_NOT_FOUND},
      {"delete a key with subkeys", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Errors"); }, ERROR_ACCESS_DENIED},
      {"delete with an empty sub-key", [&] { return RegDeleteKeyA(errors.get(), ""); }, ERROR_INVALID_PARAMETER},
      {"enumerate past the last key", [&] { nameSize = sizeof name; return RegEnumKeyExA(errors.get(), 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr); },
       ERROR_NO_MORE_ITEMS},
      {"enumerate past the last value", [&] { nameSize = sizeof name; return RegEnumValueA(errors.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr); },
       ERROR_NO_MORE_ITEMS},
      {"close a bogus handle", [&] { return RegCloseKey(bogus); }, ERROR_INVALID_HANDLE},
      {"close a predefined key", [&] { return RegCloseKey(HKEY_LOCAL_MACHINE); }, ERROR_SUCCESS},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.rc) << c.what;
  EXPECT_EQ(out, nullptr) << "a failed open clears the result";
}

TEST_F(RegistryTest, AHandleOutlivesItsDeletedKey) {
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Doomed"));
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Doomed"), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(k.get(), "x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(setDword(k.get(), "x", 1), ERROR_KEY_DELETED);
  HKEY raw = k.release();
  EXPECT_EQ(RegCloseKey(raw), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(raw), ERROR_INVALID_HANDLE) << "closing twice";
}

TEST_F(RegistryTest, ClassesRootIsTheMachinesSoftwareClasses) {
  ScopedHKey k(create(HKEY_CLASSES_ROOT, ".pbk"));
  ASSERT_EQ(setSz(k.get(), nullptr, "rasphonebook"), ERROR_SUCCESS);
  ScopedHKey viaMachine;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\.pbk", 0, KEY_READ, viaMachine.out()), ERROR_SUCCESS);
  char buf[32];
  DWORD size = sizeof buf;
  ASSERT_EQ(RegQueryValueExA(viaMachine.get(), "", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "rasphonebook");
}

TEST_F(RegistryTest, StringsAreStoredExactlyAsGiven) {
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Exact"));
  ASSERT_EQ(RegSetValueExA(k.get(), "NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
  host::resetRoot();
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueExA(k.get(), "NoZero", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
}

TEST_F(RegistryTest, FaultInjectionReachesEveryFunction) {
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Faults"));
  HKEY out = nullptr;
  DWORD size = 0, disposition = 0;
  char name[16];
  DWORD nameSize = sizeof name;
  const std::pair<const char*, std::function<LONG()>> calls[] = {
      {"RegOpenKeyExA", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &out); }},
      {"RegOpenKeyA", [&] { return RegOpenKeyA(HKEY_CURRENT_USER, "Software", &out); }},
      {"RegCreateKeyExA", [&] { return RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_READ, nullptr, &out, &disposition); }},
      {"RegCreateKeyA", [&] { return RegCreateKeyA(HKEY_CURRENT_USER, "Software", &out); }},
      {"RegQueryValueExA", [&] { return RegQueryValueExA(k.get(), "x", nullptr, nullptr, nullptr, &size); }},
      {"RegSetValueExA", [&] { return setDword(k.get(), "x", 1); }},
      {"RegDeleteValueA", [&] { return RegDeleteValueA(k.get(), "x"); }},
      {"RegDeleteKeyA", [&] { return RegDeleteKeyA(k.get(), "x"); }},
      {"RegEnumKeyExA", [&] { return RegEnumKeyExA(k.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr); }},
      {"RegEnumKeyA", [&] { return RegEnumKeyA(k.get(), 0, name, sizeof name); }},
      {"RegEnumValueA", [&] { return RegEnumValueA(k.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr); }},
      {"RegQueryInfoKeyA", [&] { return RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }},
      {"RegFlushKey", [&] { return RegFlushKey(k.get()); }},
      {"RegCloseKey", [&] { return RegCloseKey(HKEY_CURRENT_USER); }},
  };
  for (const auto& [fn, call] : calls) {
    int before = win32::faults::calls(fn);
    win32::faults::fail(fn, ERROR_CANTWRITE);
    EXPECT_EQ(call(), static_cast<LONG>(ERROR_CANTWRITE)) << fn;
    EXPECT_EQ(win32::faults::calls(fn), before + 1) << fn;
  }
  EXPECT_EQ(setDword(k.get(), "x", 1), ERROR_SUCCESS) << "a fault is used up";
}

TEST_F(RegistryTest, CorruptHiveIsReportedKeptAsideAndNeverReplaced) {
  { ScopedHKey touch(create(HKEY_CURRENT_USER, "Software")); }  // seeds the root
  const std::string bad = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"AppPath\"=\"C:\\\\unterminated\n";
  host::atomicWrite(hivePath("HKLM.reg"), bad);

  HKEY out = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &out), ERROR_BADDB);
  std::string problem = win32::lastRegistryProblem();
  EXPECT_NE(problem.find("HKLM.reg:4: unterminated string"), std::string::npos) << problem;
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
            ERROR_BADDB);
  DWORD one = 1;
  EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_BADDB);
  EXPECT_EQ(host::readFile(hivePath("HKLM.reg")), bad) << "the original is untouched";

  std::vector<std::filesystem::path> asides;
  for (auto& e : std::filesystem::directory_iterator(root_ / "registry"))
    if (e.path().filename().string().rfind("HKLM.reg.corrupt-", 0) == 0) asides.push_back(e.path());
  ASSERT_EQ(asides.size(), 1u) << "kept aside once, however often it is met";
  EXPECT_EQ(host::readFile(asides[0]), bad);
  EXPECT_NE(problem.find(asides[0].string()), std::string::npos) << "the report names the copy";

  host::resetRoot();  // a later process meets the same file: still no second copy
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &out), ERROR_BADDB);
  int copies = 0;
  for (auto& e : std::filesystem::directory_iterator(root_ / "registry"))
    copies += e.path().filename().string().rfind("HKLM.reg.corrupt-", 0) == 0;
  EXPECT_EQ(copies, 1);

  ScopedHKey user;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, user.out()), ERROR_SUCCESS)
      << "the other hive works on";

  host::atomicWrite(hivePath("HKLM.reg"), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n");
  ScopedHKey repaired;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, repaired.out()), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ATreeThatCannotBeWrittenLeavesTheHiveAsItWas) {
  { ScopedHKey touch(create(HKEY_CURRENT_USER, "Software\\Kept")); }
  std::string before = host::readFile(hivePath("HKCU.reg"));
  auto hive = host::reg::hive(host::reg::Root::CurrentUser);
  EXPECT_THROW(hive->modify([](host::reg::Key& tree) {
    tree.child("Software").set("bad\nname", host::reg::kSz, host::reg::szData("x"));
    return true;
  }), std::invalid_argument);
  EXPECT_EQ(host::readFile(hivePath("HKCU.reg")), before);
  bool seen = true;
  hive->read([&](const host::reg::Key& tree) { seen = tree.findPath({"Software"})->value("bad\nname") != nullptr; });
  EXPECT_FALSE(seen) << "the change that failed is forgotten";
}

TEST_F(RegistryTest, NamesAndDepthsBeyondTheRegistrysLimitsAreRefused) {
  { ScopedHKey touch(create(HKEY_CURRENT_USER, "Software")); }
  std::string deep = "Software";
  for (std::size_t i = 1; i < host::reg::kMaxKeyDepth; ++i) deep += "\\k";
  struct Case {
    const char* name;
    std::string key;
    LONG rc;
  };
  const Case keys[] = {
      {"name of 255", "Software\\" + std::string(255, 'n'), ERROR_SUCCESS},
      {"name of 256", "Software\\" + std::string(256, 'n'), ERROR_INVALID_PARAMETER},
      {"512 deep", deep, ERROR_SUCCESS},
      {"513 deep", deep + "\\k", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : keys) {
    const std::string before = host::readFile(hivePath("HKCU.reg"));
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, c.key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              c.rc)
        << c.name;
    if (k) RegCloseKey(k);
    if (c.rc != ERROR_SUCCESS) {
      EXPECT_EQ(host::readFile(hivePath("HKCU.reg")), before) << c.name;
    }
  }
  ScopedHKey k(create(HKEY_CURRENT_USER, "Software\\Names"));
  EXPECT_EQ(setSz(k.get(), std::string(16383, 'v').c_str(), "x"), ERROR_SUCCESS);
  EXPECT_EQ(setSz(k.get(), std::string(16384, 'v').c_str(), "x"), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceBothKeepTheirValues) {
  { ScopedHKey touch(create(HKEY_CURRENT_USER, "Software\\Shared")); }
  constexpr int kWriters = 2, kValues = 40;
  std::vector<int> statuses = raceInChildren(kWriters, [](int w) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return 2;
    for (int i = 0; i < kValues; ++i) {
      std::string name = "writer" + std::to_string(w) + "-" + std::to_string(i);
      if (setDword(k, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) return 1;
    }
    RegCloseKey(k);
    return 0;
  });
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer failed: " << status;
  host::reg::Key cu = onDisk(host::reg::Root::CurrentUser);
  const host::reg::Key* shared = cu.findPath({"Software", "Shared"});
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->values.size(), static_cast<std::size_t>(kWriters * kValues));
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValues; ++i)
      EXPECT_NE(shared->value("writer" + std::to_string(w) + "-" + std::to_string(i)), nullptr) << w << " " << i;
}

}  // namespace
