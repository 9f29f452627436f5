// The entry of the Qt desktop module: the program's process entry loads the module when the Qt
// desktop is chosen and calls this to make it. Null when no display can be opened.
#include "desktop/desktop.h"

extern "C" __attribute__((visibility("default"))) desktop::Desktop* simhost_qt_desktop_create() {
  return desktop::createQtDesktop().release();
}
