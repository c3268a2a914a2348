/*
 * Checks how CefCommandLine stores, replaces, parses and writes switches. The tests fill a command
 * line by appending or from an argv array, then read it back through GetSwitches, GetArgv or
 * single lookups. Comparing whole lists makes order part of what is checked, along with spelling
 * and count. The helpers turn CefString lists into std::string lists for that comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cef/cef_command_line.h"

namespace {

std::vector<std::string> Texts(const std::vector<CefString>& items) {
  std::vector<std::string> texts;
  for (const CefString& item : items) texts.push_back(item.ToString());
  return texts;
}

// GetSwitches fills the vector it is given, so each call starts with an empty one and the result
// holds this command line's switches alone.
std::vector<std::string> Switches(CefRefPtr<CefCommandLine> command_line) {
  std::vector<CefString> switches;
  command_line->GetSwitches(switches);
  return Texts(switches);
}

// A name with or without "--" is stored once under its bare name and
// written with one "--"; values follow '='.
TEST(CommandLineTest, NamesAreStoredBareAndWrittenWithOnePrefix) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->AppendSwitch("process-per-site");
  command_line->AppendSwitch("--disable-web-security");
  command_line->AppendSwitchWithValue("--ppapi-flash-version", "24.0.0.221");
  EXPECT_EQ(Switches(command_line),
            (std::vector<std::string>{"--process-per-site", "--disable-web-security",
                                      "--ppapi-flash-version=24.0.0.221"}));
  EXPECT_TRUE(command_line->HasSwitch("disable-web-security"));
  EXPECT_TRUE(command_line->HasSwitch("--disable-web-security"));
  EXPECT_EQ(command_line->GetSwitchValue("ppapi-flash-version").ToString(), "24.0.0.221");
  EXPECT_FALSE(command_line->HasSwitch("single-process"));
  // Asking for the value of an absent switch is allowed and gives empty text.
  EXPECT_TRUE(command_line->GetSwitchValue("single-process").empty());
}

// Appending a switch again replaces its value where it first stood.
TEST(CommandLineTest, AppendingAgainReplacesInPlace) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->AppendSwitchWithValue("lang", "en-US");
  command_line->AppendSwitch("single-process");
  // The prefix differs from the first append on purpose: "lang" and "--lang" must reach the same
  // entry, so four appends leave two switches.
  command_line->AppendSwitchWithValue("--lang", "zh-CN");
  command_line->AppendSwitch("--single-process");
  EXPECT_EQ(Switches(command_line), (std::vector<std::string>{"--lang=zh-CN", "--single-process"}));
}

// argv splits into program, switches ("--a", "-b", "--c=v") and arguments;
// everything after "--" is an argument.
TEST(CommandLineTest, InitFromArgvSplitsSwitchesAndArguments) {
  const char* const argv[] = {"/opt/korvo/korvo", "--remote-debugging-port=9222",
                              "page.html",        "-v",
                              "--lang=zh-CN",     "--",
                              "--not-a-switch",   "x=1"};
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  // The count includes the program name, which comes back as the first entry of GetArgv and not as
  // an argument.
  command_line->InitFromArgv(8, argv);
  EXPECT_EQ(Switches(command_line),
            (std::vector<std::string>{"--remote-debugging-port=9222", "--v", "--lang=zh-CN"}));
  EXPECT_EQ(command_line->GetSwitchValue("remote-debugging-port").ToString(), "9222");
  EXPECT_FALSE(command_line->HasSwitch("not-a-switch"));
  std::vector<CefString> written;
  command_line->GetArgv(written);
  // The written order is not the given one: switches come first, then "--", then the arguments. So
  // page.html moves behind --lang=zh-CN, and --not-a-switch stays behind the "--" that keeps it an
  // argument. The single dash of -v becomes two.
  EXPECT_EQ(Texts(written),
            (std::vector<std::string>{"/opt/korvo/korvo", "--remote-debugging-port=9222", "--v",
                                      "--lang=zh-CN", "--", "page.html", "--not-a-switch", "x=1"}));
}

// GetArgv read back through InitFromArgv gives the same command line.
TEST(CommandLineTest, ArgvRoundTrips) {
  CefRefPtr<CefCommandLine> original = CefCommandLine::CreateCommandLine();
  // The input has an argument before the switches, a value with a blank, and "-b", which would
  // turn into a switch if the "--" were lost on the way.
  const char* const argv[] = {"prog", "a", "--x=1 2", "--", "-b"};
  original->InitFromArgv(5, argv);
  // Added after parsing, so the round trip covers an appended switch as well as a parsed one.
  original->AppendSwitch("y");
  std::vector<CefString> written;
  original->GetArgv(written);
  std::vector<std::string> texts = Texts(written);
  std::vector<const char*> pointers;
  // The pointers borrow the storage of texts, which must stay alive and unchanged until
  // InitFromArgv has read them.
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  CefRefPtr<CefCommandLine> copy = CefCommandLine::CreateCommandLine();
  copy->InitFromArgv(int(pointers.size()), pointers.data());
  std::vector<CefString> rewritten;
  copy->GetArgv(rewritten);
  EXPECT_EQ(Texts(rewritten), texts);
  // The blank survives because each argv entry is taken whole and not split again.
  EXPECT_EQ(copy->GetSwitchValue("x").ToString(), "1 2");
}

// A new InitFromArgv forgets what was there before.
TEST(CommandLineTest, InitFromArgvStartsOver) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->AppendSwitch("old");
  // With only a program name here, any switch found afterwards could come only from the earlier
  // append.
  const char* const argv[] = {"prog"};
  command_line->InitFromArgv(1, argv);
  EXPECT_TRUE(Switches(command_line).empty());
}

}  // namespace
