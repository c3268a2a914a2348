// A Chromium-style command line: the program, switches in order, arguments.
#pragma once

#include <vector>

#include "cef/cef_base.h"
#include "cef/cef_string.h"

class CefCommandLine : public virtual CefBase {
 public:
  static CefRefPtr<CefCommandLine> CreateCommandLine();

  // Reads argv[0] as the program, "--name" and "--name=value" as switches, the
  // rest as arguments; everything after "--" is an argument.
  virtual void InitFromArgv(int argc, const char* const* argv) = 0;
  // A name is stored without its leading "--", once: appending it again
  // replaces its value in place.
  virtual void AppendSwitch(const CefString& name) = 0;
  virtual void AppendSwitchWithValue(const CefString& name, const CefString& value) = 0;
  virtual bool HasSwitch(const CefString& name) = 0;
  virtual CefString GetSwitchValue(const CefString& name) = 0;
  // The switches in order, each written "--name" or "--name=value".
  virtual void GetSwitches(std::vector<CefString>& switches) = 0;
  // The program, then the switches, then the arguments.
  virtual void GetArgv(std::vector<CefString>& argv) = 0;
};
