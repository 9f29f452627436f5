// Form resources: any text is a tree or a form error.
#include <string>

#include "fuzz_targets.h"
#include "vcl/form_resource.h"
#include "vcl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vcl::dfm::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.dfm");
  } catch (const vcl::EFormError&) {
  }
  return 0;
}
