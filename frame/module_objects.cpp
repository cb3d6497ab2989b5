/*
 * Defines the library's application object and its one module, built with this build's platform.
 */
#include "frame/module_objects.h"

CTestApp theApp;

namespace {

CModule g_module(ModulePlatform());

}  // namespace

CModule& TheModule() { return g_module; }
