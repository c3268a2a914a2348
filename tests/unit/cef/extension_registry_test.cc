#include <gtest/gtest.h>

#include "qt/script_bridge.h"

namespace {

using korvo::cef::ExtensionRegistry;

class NullHandler : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
               CefRefPtr<CefV8Value>&, CefString&) override {
    return false;
  }
  IMPLEMENT_REFCOUNTING(NullHandler);
};

// Native names resolve to the handler of the extension declaring them; the
// later declaration of a name wins; undeclared names have no handler.
TEST(ExtensionRegistryTest, BindsNativeNamesToHandlers) {
  ExtensionRegistry registry;
  CefRefPtr<CefV8Handler> first = new NullHandler();
  CefRefPtr<CefV8Handler> second = new NullHandler();
  ASSERT_TRUE(registry.Register("v8/one", "native function A(); native function B();", first));
  ASSERT_TRUE(registry.Register("v8/two", "native function B();", second));
  EXPECT_EQ(registry.HandlerFor("A"), first);
  EXPECT_EQ(registry.HandlerFor("B"), second);
  EXPECT_FALSE(registry.HandlerFor("C"));
  EXPECT_FALSE(registry.HandlerFor("invoke"));
}

// The script is the prelude, then each extension once, rewritten, in order of
// registration; registering a name again replaces its source.
TEST(ExtensionRegistryTest, ScriptHoldsPreludeThenExtensions) {
  ExtensionRegistry registry;
  CefRefPtr<CefV8Handler> handler = new NullHandler();
  registry.Register("v8/one", "var one = 1;", handler);
  registry.Register("v8/two", "var two = 2; native function T();", handler);
  registry.Register("v8/one", "var one = 11;", handler);
  const QString script = registry.Script();
  EXPECT_TRUE(script.startsWith(korvo::cef::BridgePrelude()));
  EXPECT_LT(script.indexOf("var one = 11;"), script.indexOf("var two = 2;"));
  EXPECT_FALSE(script.contains("var one = 1;"));
  EXPECT_TRUE(script.contains("function T() { return __korvoNativeCall(\"T\", arguments); }"));
}

// Registration needs a name and a handler.
TEST(ExtensionRegistryTest, RejectsMissingNameOrHandler) {
  ExtensionRegistry registry;
  EXPECT_FALSE(registry.Register("", "native function A();", new NullHandler()));
  EXPECT_FALSE(registry.Register("v8/x", "native function A();", nullptr));
  EXPECT_FALSE(registry.HandlerFor("A"));
}

}  // namespace
