// SPDX-License-Identifier: MIT
// Whether RvNumEditP can open its window with the platform its arguments and
// environment choose, asked before the application object exists: Qt aborts
// the process when no platform it tries can start.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace PlatformCheck {

/// The platform plugins Qt tries, in order, for these arguments and this
/// value of QT_QPA_PLATFORM (null when unset): the names of the last
/// `-platform` (or `--platform`) value, else of the variable when it is not
/// empty, split at ';', each without its ":arguments" and in lower case, as
/// Qt reads them. An empty list when the setting names none (`;;`, an empty
/// `-platform` value); std::nullopt when neither sets one, so that Qt takes
/// its default.
std::optional<std::vector<std::string>> PlatformNames(int argc, const char* const* argv,
                                                      const char* environment);

/// Why Qt could not open a window with these arguments and this environment,
/// as one line without a newline; empty when it can. For xcb and Wayland it
/// tries the connection the plugin will make (the X server of -display or
/// DISPLAY, the socket of WAYLAND_DISPLAY); for a name no installed plugin
/// has it says so; any other platform is started once in a child process,
/// and one that starts but shows no widget window (minimal, vkkhrdisplay)
/// counts as one that cannot start.
/// Call before the application object exists.
std::string DisplayProblem(int argc, const char* const* argv);

}  // namespace PlatformCheck
