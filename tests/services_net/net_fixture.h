// A fresh host root per test, seeded on first use, with two configured LAN adapters on
// loopback-range addresses and every datagram kept on this machine.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/drive.h"
#include "host/root.h"
#include "win32/faults.h"

class NetRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/simhost-net-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    root_ = dir_ / "root";
    ::setenv("SIMHOST_ROOT", root_.c_str(), 1);
    host::resetRoot();
    win32::faults::clear();
    host::iniSet("winsock", "RedirectSends", "127.0.0.1");
  }
  void TearDown() override {
    win32::faults::clear();
    host::resetRoot();
    ::unsetenv("SIMHOST_ROOT");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path drive() const { return root_ / "c"; }
  // Writes a file at a host path below the drive, making its folders.
  void put(const std::filesystem::path& relative, const std::string& text) {
    std::filesystem::create_directories((drive() / relative).parent_path());
    std::ofstream(drive() / relative, std::ios::binary) << text;
  }
  std::string read(const std::filesystem::path& relative) {
    std::ifstream in(drive() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
  std::filesystem::path root_;
};
