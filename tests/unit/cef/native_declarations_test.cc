/*
 * Checks RewriteNativeDeclarations, which turns "native function" declarations, not standard
 * JavaScript, into ordinary functions that pass their own name and arguments to a sending
 * function. The caller chooses the sender's name, and the result holds both the new source and the
 * names found. Small sources pin the exact text; a full extension then shows that declarations
 * nested in other functions are found too.
 */
#include <gtest/gtest.h>

#include "qt/script_bridge.h"

namespace {

using korvo::cef::RewriteNativeDeclarations;

struct RewriteCase {
  const char* source;
  const char* expected;
  // Names in order of first appearance, each once: declaring A twice rewrites both places but
  // lists A once.
  QStringList names;
};

// Each declaration becomes a sending function; spacing and parameter lists
// vary; code around it is kept as it is.
TEST(NativeDeclarationsTest, RewritesEachDeclaration) {
  // The semicolon is consumed with the declaration, so "( ) ;y" ends as "}y". Spacing inside the
  // declaration is normalised, while the two blanks before it stay. Near misses such as
  // "nativefunction X();" pass through unchanged and give no names.
  const RewriteCase cases[] = {
      {"native function A();", "function A() { return send(\"A\", arguments); }", {"A"}},
      {"x;  native   function  $b_1 ( ) ;y",
       "x;  function $b_1() { return send(\"$b_1\", arguments); }y",
       {"$b_1"}},
      {"native function F(a, b);", "function F(a, b) { return send(\"F\", arguments); }", {"F"}},
      {"var native_function = 1; nativefunction X();",
       "var native_function = 1; nativefunction X();",
       {}},
      {"native function A(); native function A();",
       "function A() { return send(\"A\", arguments); } function A() { return send(\"A\", "
       "arguments); }",
       {"A"}},
  };
  for (const RewriteCase& c : cases) {
    const auto rewritten = RewriteNativeDeclarations(QString::fromUtf8(c.source), "send");
    EXPECT_EQ(rewritten.source.toStdString(), c.expected) << c.source;
    EXPECT_EQ(rewritten.native_names, c.names) << c.source;
  }
}

// The system's extension: all five declarations rewritten, nothing else touched.
TEST(NativeDeclarationsTest, RewritesTheSystemExtension) {
  const QString source = QStringLiteral(
      "var cef;if (!cef)  cef = {};if (!cef.korvo)  cef.korvo = {};(function() { "
      "cef.korvo.FlashMemory = function() {    native function FlashMemory();    return "
      "FlashMemory();  }; cef.korvo.PopWindow = function(val1,val2,val3,val4) {    native "
      "function PopWindow();    return PopWindow(val1,val2,val3,val4);  }; cef.korvo.Close = "
      "function(val1,val2) {    native function Close();    return Close(val1,val2);  }; "
      "cef.korvo.CloseWindow = function() {    native function CloseWindow();    return "
      "CloseWindow();  }; cef.korvo.BackIndex = function() {    native function BackIndex();    "
      "return BackIndex();  };})();");
  const auto rewritten = RewriteNativeDeclarations(source, "__send");
  EXPECT_EQ(rewritten.native_names,
            QStringList({"FlashMemory", "PopWindow", "Close", "CloseWindow", "BackIndex"}));
  EXPECT_FALSE(rewritten.source.contains("native "));
  // PopWindow is declared without parameters but called with four values; they still reach the
  // sender because the new body passes "arguments" rather than named parameters.
  EXPECT_TRUE(rewritten.source.contains(
      "function PopWindow() { return __send(\"PopWindow\", arguments); }    return "
      "PopWindow(val1,val2,val3,val4);"));
  EXPECT_TRUE(rewritten.source.startsWith("var cef;if (!cef)  cef = {};"));
}

}  // namespace
