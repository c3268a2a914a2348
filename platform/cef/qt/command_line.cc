/*
 * Keeps a command line as a program name, a list of switches and a list of plain arguments.
 * InitFromArgv sorts the raw items into these, and both it and the append methods go through
 * Store, which holds one entry per bare name. Lookups strip the prefix in the same way, so
 * "--name", "-name" and "name" find the same switch. GetArgv writes the parts back with the
 * switches ahead of the arguments, whatever their order was on input.
 */
#include "qt/command_line.h"

#include <algorithm>

namespace korvo::cef {
namespace {

// Chromium on POSIX accepts "--name" and "-name".
std::u16string StripSwitchPrefix(const std::u16string& text) {
  // The longer prefix is tested first; otherwise "--name" would come out as "-name".
  if (text.rfind(u"--", 0) == 0) return text.substr(2);
  if (text.rfind(u"-", 0) == 0) return text.substr(1);
  return text;
}

bool LooksLikeSwitch(const std::u16string& text) {
  // A lone "-" counts as a plain argument, and "--" is the separator that ends the switches.
  return text.size() > 1 && text[0] == u'-' && text != u"--";
}

}  // namespace

void CommandLine::InitFromArgv(int argc, const char* const* argv) {
  // Earlier content is dropped even when argc or argv then turns out to be unusable.
  program_.clear();
  switches_.clear();
  arguments_.clear();
  if (argc < 1 || !argv) return;
  program_ = CefString(argv[0]).ToString16();
  bool only_arguments = false;
  for (int i = 1; i < argc; ++i) {
    const std::u16string item = CefString(argv[i]).ToString16();
    if (!only_arguments && item == u"--") {
      only_arguments = true;
    } else if (!only_arguments && LooksLikeSwitch(item)) {
      const std::u16string bare = StripSwitchPrefix(item);
      // The first '=' splits, so a value may hold more of them: "--a=b=c" stores "b=c" under "a".
      const std::size_t equals = bare.find(u'=');
      if (equals == std::u16string::npos)
        Store(bare, CefString());
      else
        Store(bare.substr(0, equals), bare.substr(equals + 1));
    } else {
      arguments_.push_back(item);
    }
  }
}

void CommandLine::AppendSwitch(const CefString& name) { Store(name, CefString()); }

void CommandLine::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  Store(name, value);
}

bool CommandLine::HasSwitch(const CefString& name) {
  return Find(StripSwitchPrefix(name.ToString16())) != switches_.end();
}

// Empty for a missing switch and for one without a value; HasSwitch tells the two apart.
CefString CommandLine::GetSwitchValue(const CefString& name) {
  const auto found = Find(StripSwitchPrefix(name.ToString16()));
  return found == switches_.end() ? CefString() : CefString(found->second);
}

void CommandLine::GetSwitches(std::vector<CefString>& switches) {
  switches.clear();
  for (const Switch& entry : switches_) {
    std::u16string text = u"--" + entry.first;
    // A switch with an empty value is written without '=', so "--a=" comes back as "--a".
    if (!entry.second.empty()) text += u"=" + entry.second;
    switches.emplace_back(text);
  }
}

void CommandLine::GetArgv(std::vector<CefString>& argv) {
  GetSwitches(argv);
  // The program goes in front only now, because GetSwitches clears the vector it is given.
  argv.insert(argv.begin(), CefString(program_));
  // "--" keeps an argument that starts with '-' from reading as a switch.
  const bool needs_separator =
      std::any_of(arguments_.begin(), arguments_.end(),
                  [](const std::u16string& a) { return LooksLikeSwitch(a); });
  if (needs_separator) argv.emplace_back(u"--");
  for (const std::u16string& argument : arguments_) argv.emplace_back(argument);
}

// Expects a name without its prefix. The iterator is valid only until Store adds an entry.
std::vector<CommandLine::Switch>::iterator CommandLine::Find(const std::u16string& bare_name) {
  return std::find_if(switches_.begin(), switches_.end(),
                      [&bare_name](const Switch& entry) { return entry.first == bare_name; });
}

void CommandLine::Store(const CefString& name, const CefString& value) {
  const std::u16string bare = StripSwitchPrefix(name.ToString16());
  if (bare.empty()) return;
  const auto found = Find(bare);
  // A repeated switch takes the new value but keeps its first position: --a=1 --b --a=2 reads back
  // as --a=2 --b.
  if (found != switches_.end())
    found->second = value.ToString16();
  else
    switches_.emplace_back(bare, value.ToString16());
}

}  // namespace korvo::cef

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  return new korvo::cef::CommandLine();
}
