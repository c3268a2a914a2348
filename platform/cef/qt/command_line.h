// The Chromium-style command line behind CefCommandLine.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cef/cef_command_line.h"

namespace korvo::cef {

// Not thread-safe; each instance is used on one thread.
class CommandLine : public CefCommandLine {
 public:
  // CefCommandLine methods:
  void InitFromArgv(int argc, const char* const* argv) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(std::vector<CefString>& switches) override;
  void GetArgv(std::vector<CefString>& argv) override;

 private:
  using Switch = std::pair<std::u16string, std::u16string>;  // bare name, value

  std::vector<Switch>::iterator Find(const std::u16string& bare_name);
  void Store(const CefString& name, const CefString& value);

  std::u16string program_;
  std::vector<Switch> switches_;  // in the order first appended
  std::vector<std::u16string> arguments_;

  IMPLEMENT_REFCOUNTING(CommandLine);
};

}  // namespace korvo::cef
