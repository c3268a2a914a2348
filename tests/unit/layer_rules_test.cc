// The layers' include rules, checked over the sources: Qt, xcb and X11
// headers only in the platform layers; the system code reaches the platform
// only through the public cef/ and win/ headers; the engine layer sees only
// the window layer's public headers; the window layer knows neither the engine
// nor the system. The include paths of the build enforce most of it; this
// catches what they let through (a relative path, a header on the system
// path) and says which rule was crossed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where a file sits decides what it may include: each quoted include must
// start with one of the prefixes and name a file in the folder it maps to.
struct LayerRule {
  std::string name;
  std::vector<std::string> folders;  // relative to the source root, the longest match wins
  std::vector<std::pair<std::string, std::string>> prefixes;  // include prefix -> folder
  bool platform_headers;                                      // may include Qt, xcb and X11 headers
};

const std::vector<std::pair<std::string, std::string>> kSystemPrefixes = {
    {"cef/", "platform/cef/include/cef/"},
    {"win/", "platform/win/include/win/"},
    {"shell/", "shell/"},
    {"browser_app/", "browser_app/"},
    {"bridge/", "bridge/"},
    {"client/", "client/"},
    {"popup/", "popup/"},
    {"resources/", "resources/"}};

// The private folders of a platform layer (every folder but include/), each
// reached by its own name from inside the layer.
std::vector<std::pair<std::string, std::string>> PrivateFolders(const fs::path& root,
                                                                const std::string& layer) {
  std::vector<std::pair<std::string, std::string>> prefixes;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / layer)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "include")
      prefixes.push_back({name + "/", layer + "/" + name + "/"});
  }
  return prefixes;
}

std::vector<LayerRule> LayerRules(const fs::path& root) {
  const std::pair<std::string, std::string> cef_api = {"cef/", "platform/cef/include/cef/"};
  const std::pair<std::string, std::string> win_api = {"win/", "platform/win/include/win/"};
  std::vector<std::pair<std::string, std::string>> win_layer = {win_api};
  for (const auto& own : PrivateFolders(root, "platform/win")) win_layer.push_back(own);
  std::vector<std::pair<std::string, std::string>> cef_layer = {cef_api, win_api};
  for (const auto& own : PrivateFolders(root, "platform/cef")) cef_layer.push_back(own);
  return {
      {"the window layer's public headers", {"platform/win/include"}, {win_api}, false},
      {"the window layer", {"platform/win"}, win_layer, true},
      {"the engine layer's public headers", {"platform/cef/include"}, {cef_api, win_api}, false},
      {"the engine layer", {"platform/cef"}, cef_layer, true},
      {"the resources", {"resources"}, {win_api, {"resources/", "resources/"}}, false},
      {"system code",
       {"shell", "browser_app", "bridge", "client", "popup", "main.cpp"},
       kSystemPrefixes,
       false},
  };
}

const LayerRule* RuleFor(const std::vector<LayerRule>& rules, const std::string& file) {
  const LayerRule* found = nullptr;
  size_t found_length = 0;
  for (const LayerRule& rule : rules) {
    for (const std::string& folder : rule.folders) {
      const bool inside = file == folder || file.rfind(folder + "/", 0) == 0;
      if (inside && folder.size() > found_length) {
        found = &rule;
        found_length = folder.size();
      }
    }
  }
  return found;
}

bool IsPlatformHeader(const std::string& header) {
  static const std::regex platform(R"((Q|qt|qpa/|xcb/|X11/|xcb\.h|q[a-z0-9_]+\.h$).*)");
  return std::regex_match(header, platform);
}

// One line per include that crosses a layer the wrong way, as
// "file:line: #include ...: why".
std::vector<std::string> CheckFile(const fs::path& root, const std::vector<LayerRule>& rules,
                                   const std::string& file) {
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"].*)");
  std::vector<std::string> faults;
  const LayerRule* rule = RuleFor(rules, file);
  if (!rule) return {file + ": in no layer; give its folder a rule in layer_rules_test.cc"};
  std::ifstream in(root / file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (!std::regex_match(line, match, include_line)) continue;
    const bool quoted = match[1] == "\"";
    const std::string header = match[2];
    const std::string where = file + ":" + std::to_string(number) + ": " + line + ": ";
    if (header.find("..") != std::string::npos) {
      faults.push_back(where + "reaches another folder by a relative path; " + rule->name +
                       " includes by layer prefix");
      continue;
    }
    if (!quoted) {
      if (!rule->platform_headers && IsPlatformHeader(header))
        faults.push_back(where + rule->name + " includes no Qt, xcb or X11 header");
      continue;
    }
    bool allowed = false;
    for (const auto& [prefix, folder] : rule->prefixes) {
      if (header.rfind(prefix, 0) == 0 &&
          fs::is_regular_file(root / (folder + header.substr(prefix.size())))) {
        allowed = true;
      }
    }
    if (!allowed) {
      std::string reachable;
      for (const auto& prefix : rule->prefixes) reachable += " " + prefix.first;
      faults.push_back(where + rule->name + " includes only headers under" + reachable);
    }
  }
  return faults;
}

// Every source and header of the system and the platform layers.
std::vector<std::string> CheckTree(const fs::path& root) {
  const std::vector<LayerRule> rules = LayerRules(root);
  std::vector<std::string> faults;
  for (const char* top :
       {"platform", "resources", "shell", "browser_app", "bridge", "client", "popup", "main.cpp"}) {
    const fs::path start = root / top;
    if (fs::is_regular_file(start)) {
      for (const std::string& fault : CheckFile(root, rules, top)) faults.push_back(fault);
      continue;
    }
    if (!fs::is_directory(start)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(start)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cc" && extension != ".h")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      for (const std::string& fault : CheckFile(root, rules, file)) faults.push_back(fault);
    }
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

// The sources keep the rules.
TEST(LayerRulesTest, SourcesIncludeOnlyWhatTheirLayerMaySee) {
  const std::vector<std::string> faults = CheckTree(KORVO_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << "Includes that cross a layer the wrong way:" << Lines(faults);
}

// Every way across a layer is reported, and what each layer may include is
// not, in a small tree laid out as the project is.
TEST(LayerRulesTest, CrossingIncludesAreReported) {
  struct Case {
    const char* file;
    const char* include;
    bool crosses;
  };
  const Case cases[] = {
      {"shell/a.cc", "#include \"cef/cef_app.h\"", false},
      {"shell/a.cc", "#include \"win/windows.h\"", false},
      {"shell/a.cc", "#include \"popup/dlg_pop.h\"", false},
      {"shell/a.cc", "#include \"resources/resource.h\"", false},
      {"shell/a.cc", "#include <string>", false},
      {"shell/a.cc", "// #include <QString>", false},
      {"shell/a.cc", "#include <QString>", true},
      {"shell/a.cc", "#  include <QtCore/qstring.h>", true},
      {"shell/a.cc", "#include <qglobal.h>", true},
      {"shell/a.cc", "#include <xcb/xcb.h>", true},
      {"shell/a.cc", "#include <X11/Xlib.h>", true},
      {"shell/a.cc", "#include \"win/qt/window.h\"", true},
      {"shell/a.cc", "#include \"platform/win/qt/window.h\"", true},
      {"shell/a.cc", "#include \"../platform/win/qt/window.h\"", true},
      {"shell/a.cc", "#include \"qt/engine.h\"", true},
      {"main.cpp", "#include <QApplication>", true},
      {"platform/cef/qt/a.cc", "#include <QWebEngineView>", false},
      {"platform/cef/qt/a.cc", "#include \"qt/engine.h\"", false},
      {"platform/cef/qt/a.cc", "#include \"win/windows.h\"", false},
      {"platform/cef/qt/a.cc", "#include \"win/qt/window.h\"", true},
      {"platform/cef/qt/a.cc", "#include \"qt/window.h\"", true},
      {"platform/cef/qt/a.cc", "#include \"shell/a.h\"", true},
      {"platform/cef/include/cef/a.h", "#include <QUrl>", true},
      {"platform/cef/include/cef/a.h", "#include \"qt/engine.h\"", true},
      {"platform/win/qt/a.cc", "#include <xcb/xcb.h>", false},
      {"platform/win/qt/a.cc", "#include \"posix/wide_text.h\"", false},
      {"platform/win/qt/a.cc", "#include \"cef/cef_app.h\"", true},
      {"platform/win/qt/a.cc", "#include \"qt/engine.h\"", true},
      {"platform/win/qt/a.cc", "#include \"resources/resource.h\"", true},
      {"platform/win/include/win/a.h", "#include <QWidget>", true},
      {"platform/win/include/win/a.h", "#include \"qt/window.h\"", true},
      {"resources/a.cc", "#include \"win/resources.h\"", false},
      {"resources/a.cc", "#include \"shell/a.h\"", true},
      {"platform/gl/a.cc", "#include <string>", true},
  };
  const fs::path root = fs::temp_directory_path() / ("korvo-layers-" + std::to_string(getpid()));
  for (const char* header :
       {"platform/win/include/win/windows.h", "platform/win/include/win/resources.h",
        "platform/win/qt/window.h", "platform/win/posix/wide_text.h",
        "platform/cef/include/cef/cef_app.h", "platform/cef/qt/engine.h", "shell/a.h",
        "popup/dlg_pop.h", "resources/resource.h"}) {
    fs::create_directories((root / header).parent_path());
    std::ofstream(root / header) << "#pragma once\n";
  }
  for (const Case& c : cases) {
    fs::create_directories((root / c.file).parent_path());
    std::ofstream(root / c.file) << "// a file\n" << c.include << "\n";
    const std::vector<std::string> faults = CheckTree(root);
    EXPECT_EQ(faults.size(), c.crosses ? 1u : 0u) << c.file << ": " << c.include << Lines(faults);
    for (const std::string& fault : faults) EXPECT_EQ(fault.rfind(c.file, 0), 0u) << fault;
    fs::remove(root / c.file);
  }
  fs::remove_all(root);
}

}  // namespace
