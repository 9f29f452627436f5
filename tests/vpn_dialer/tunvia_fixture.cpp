#include "tunvia_fixture.h"

#include "vcl/resources.h"
#include "win32/modules_host.h"

namespace tunvia_test {

void TunviaTest::SetUp() {
  ProgramTest::SetUp();
  // The program file is C:\Program Files\Tavo\Tunvia\Tunvia.exe, whatever the test binary.
  win32::setProgramName("Tunvia");
  ASSERT_TRUE(vcl::InstallProgramFiles()) << "the help file beside the program";
}

}  // namespace tunvia_test
