// SPDX-License-Identifier: MIT
// The platform settings RvNumEditP reads before Qt starts: -platform and
// QT_QPA_PLATFORM, read as Qt reads them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlatformCheck.h"

namespace {

struct Case {
  int line;
  std::vector<const char*> arguments;  // after the program's name
  const char* environment;             // QT_QPA_PLATFORM, null when unset
  std::optional<std::vector<std::string>> names;
};

using Names = std::vector<std::string>;

TEST(PlatformNames, AsQtReadsThem) {
  const Case cases[] = {
      {__LINE__, {}, nullptr, std::nullopt},
      {__LINE__, {}, "", std::nullopt},  // an empty variable is no setting
      {__LINE__, {}, "xcb", Names{"xcb"}},
      {__LINE__, {}, "garbage", Names{"garbage"}},
      {__LINE__, {}, "XCB", Names{"xcb"}},  // Qt looks plugins up in lower case
      {__LINE__, {}, "wayland;xcb", Names{"wayland", "xcb"}},
      {__LINE__, {}, "linuxfb:fb=/dev/fb1;offscreen", Names{"linuxfb", "offscreen"}},
      {__LINE__, {}, ":xcb", Names{"xcb"}},  // empty parts before the name are skipped
      {__LINE__, {}, ";;", Names{}},
      {__LINE__, {}, ";xcb;", Names{"xcb"}},
      {__LINE__, {}, ":", Names{}},
      {__LINE__, {"-platform", "bogus"}, nullptr, Names{"bogus"}},
      {__LINE__, {"--platform", "bogus"}, nullptr, Names{"bogus"}},
      {__LINE__, {"-platform", "offscreen"}, "xcb", Names{"offscreen"}},      // the option wins
      {__LINE__, {"-platform", ""}, "xcb", Names{}},                          // even when empty
      {__LINE__, {"-platform", "a", "-platform", "b"}, nullptr, Names{"b"}},  // the last one
      {__LINE__, {"-platform"}, "xcb", Names{"xcb"}},                         // no value: no option
      {__LINE__, {"---platform", "x"}, nullptr, std::nullopt},
      {__LINE__, {"-platformtheme", "gtk3"}, nullptr, std::nullopt},
      {__LINE__, {"-display", "-platform"}, nullptr, std::nullopt},  // no value after it
      {__LINE__, {"-display", ":1", "-platform", "xcb"}, nullptr, Names{"xcb"}},
      {__LINE__, {"platform", "x"}, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"RvNumEditP"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    argv.push_back(nullptr);
    EXPECT_EQ(
        PlatformCheck::PlatformNames(static_cast<int>(argv.size()) - 1, argv.data(), c.environment),
        c.names)
        << "line " << c.line;
  }
}

}  // namespace
