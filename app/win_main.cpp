// The Windows program's entry point: the window, then its message loop.
#include <windows.h>

#include <cstdlib>

#include "form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // The command line is ignored.
  const auto form1 = decay::Form1::Create(instance);
  if (form1 == nullptr) return EXIT_FAILURE;
  form1->Show(showCommand);
  return decay::RunMessageLoop(*form1);
}
