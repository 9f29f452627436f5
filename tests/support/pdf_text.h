// Text of a PDF as pdftotext lays it out, for checking what a rendered report says.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace reporttest {

// The page text (pdftotext -layout), or nullopt when pdftotext is not installed. Throws
// std::runtime_error when pdftotext runs and fails (a PDF it cannot read).
std::optional<std::string> pdfText(const std::string& pdf);

// Empty when every needle occurs in `text` in the given order (runs of blanks compare as one
// blank, and a needle's trailing blanks are ignored); otherwise says which one is missing.
std::string missingInOrder(const std::string& text, const std::vector<std::string>& needles);

}  // namespace reporttest

// Skips the test when pdftotext is missing; else `var` holds the text of `pdf`.
#define REPORT_PDF_TEXT(var, pdf)                                                 \
  std::string var;                                                                \
  {                                                                               \
    auto t_ = ::reporttest::pdfText(pdf);                                         \
    if (!t_) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";        \
    var = *t_;                                                                    \
  }
