// A stand-in for libFuzzer's main where the compiler has none (g++): runs every file of the
// given corpus folders, then random mutations of them for a number of runs or seconds.
//   fuzz_x [-runs=N] [-max_total_time=S] [-seed=N] DIR|FILE...
// Meant to be built with AddressSanitizer; when a run fails, the input that made it fail is
// written to ./crash-<target>.bin first.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fuzz_targets.h"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define HAVE_SANITIZER_CALLBACK 1
#endif
#endif

namespace {

std::vector<std::uint8_t> current;
std::string crashFile = "crash-input.bin";

void saveCurrent() {
  std::ofstream out(crashFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(current.data()), static_cast<std::streamsize>(current.size()));
  std::fprintf(stderr, "driver: input written to %s (%zu bytes)\n", crashFile.c_str(), current.size());
}

void run(const std::vector<std::uint8_t>& input) {
  current = input;
  // Copy into an exactly sized buffer so reads past the end are caught.
  std::unique_ptr<std::uint8_t[]> buf(new std::uint8_t[input.size() ? input.size() : 1]);
  if (!input.empty()) std::memcpy(buf.get(), input.data(), input.size());
  try {
    LLVMFuzzerTestOneInput(buf.get(), input.size());
  } catch (...) {
    saveCurrent();
    std::fprintf(stderr, "driver: an exception escaped the target\n");
    std::abort();
  }
}

std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> v, const std::vector<std::vector<std::uint8_t>>& corpus,
                                 std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng) : 0; };
  static const std::uint8_t interesting[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFE, 0x20, '\'', '#', '[', '<', '(', '\n'};
  int steps = 1 + static_cast<int>(pick(8));
  for (int s = 0; s < steps; ++s) {
    switch (pick(7)) {
      case 0:
        if (!v.empty()) v[pick(v.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
        break;
      case 1:
        if (!v.empty()) v[pick(v.size())] = interesting[pick(sizeof interesting)];
        break;
      case 2:
        if (!v.empty()) v[pick(v.size())] = static_cast<std::uint8_t>(rng());
        break;
      case 3:  // truncate
        if (!v.empty()) v.resize(pick(v.size()));
        break;
      case 4:  // insert random bytes
        if (v.size() < (1u << 20)) {
          std::size_t at = pick(v.size() + 1), n = 1 + pick(16);
          std::vector<std::uint8_t> ins(n);
          for (auto& b : ins) b = static_cast<std::uint8_t>(rng());
          v.insert(v.begin() + static_cast<long>(at), ins.begin(), ins.end());
        }
        break;
      case 5:  // erase a range
        if (!v.empty()) {
          std::size_t at = pick(v.size()), n = 1 + pick(std::min<std::size_t>(64, v.size() - at));
          v.erase(v.begin() + static_cast<long>(at), v.begin() + static_cast<long>(std::min(v.size(), at + n)));
        }
        break;
      case 6:  // splice in a piece of another input
        if (!corpus.empty()) {
          const auto& o = corpus[pick(corpus.size())];
          if (!o.empty() && v.size() < (1u << 20)) {
            std::size_t from = pick(o.size()), n = 1 + pick(std::min<std::size_t>(256, o.size() - from));
            std::size_t at = pick(v.size() + 1);
            v.insert(v.begin() + static_cast<long>(at), o.begin() + static_cast<long>(from),
                     o.begin() + static_cast<long>(from + n));
          }
        }
        break;
    }
  }
  return v;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  long runs = -1;
  double maxSeconds = 10;
  unsigned seed = 1;
  std::vector<std::vector<std::uint8_t>> corpus;
  std::string self = std::filesystem::path(argv[0]).filename().string();
  crashFile = "crash-" + self + ".bin";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("-runs=", 0) == 0) {
      runs = std::atol(a.c_str() + 6);
    } else if (a.rfind("-max_total_time=", 0) == 0) {
      maxSeconds = std::atof(a.c_str() + 16);
    } else if (a.rfind("-seed=", 0) == 0) {
      seed = static_cast<unsigned>(std::strtoul(a.c_str() + 6, nullptr, 10));
    } else if (a.rfind("-", 0) == 0) {
      // Other libFuzzer options mean nothing here.
    } else if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(a))
        if (e.is_regular_file()) corpus.push_back(readFile(e.path()));
    } else if (std::filesystem::is_regular_file(a)) {
      corpus.push_back(readFile(a));
    }
  }
#ifdef HAVE_SANITIZER_CALLBACK
  __sanitizer_set_death_callback(saveCurrent);
#endif
  if (corpus.empty()) corpus.push_back({});
  for (const auto& c : corpus) run(c);
  std::mt19937 rng(seed);
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (;; ++done) {
    if (runs >= 0 && done >= runs) break;
    if (runs < 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= maxSeconds) break;
    const auto& base = corpus[std::uniform_int_distribution<std::size_t>(0, corpus.size() - 1)(rng)];
    run(mutate(base, corpus, rng));
  }
  std::printf("%s: %zu corpus inputs, %ld mutations, no failure\n", self.c_str(), corpus.size(), done);
  return 0;
}
