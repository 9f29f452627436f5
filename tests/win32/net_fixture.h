// A fresh host root per test, seeded on first use, with two configured LAN adapters on
// loopback-range addresses and every datagram kept on this machine.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "host/drive.h"
#include "host/root.h"
#include "support/fresh_root.h"

class NetRootTest : public simhost::testing::FreshRootTest {
 protected:
  void SetUp() override {
    FreshRootTest::SetUp();
    host::iniSet("winsock", "RedirectSends", "127.0.0.1");
  }
  std::string tempPrefix() const override { return "simhost-net-test"; }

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
};
