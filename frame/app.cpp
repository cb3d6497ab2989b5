/*
 * Module start and exit: exit can stop an open multiplier window, then waits 20 milliseconds and
 * returns 0.
 */
#include "frame/app.h"

#include <chrono>
#include <thread>

#include "frame/module_objects.h"

bool CTestApp::InitInstance() { return true; }

int CTestApp::ExitInstance(bool windowCleanup) {
  if (windowCleanup) {
    MultiplierWindowControl& window = TheModule().GetPlatform().window;
    if (window.IsOpen()) window.Stop();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
