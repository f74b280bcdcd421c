// SPDX-License-Identifier: MIT
#include "PlatformCheck.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <thread>

namespace PlatformCheck {
namespace {

// The value of the last -NAME (or --NAME) option, as Qt and its xcb plugin
// read them: every option word is looked at, and the word after it is its
// value. Null when there is none.
const char* Argument(int argc, const char* const* argv, std::string_view name) {
  const char* value = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view option = argv[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    if (option.starts_with('-') && option.substr(1) == name) value = argv[++i];
  }
  return value;
}

// An environment variable's value, or null when it is unset or empty.
const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// `name` in quotes when it is printable ASCII: a message stays one line.
std::string Quoted(std::string_view name) {
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return "(unprintable name)";
  }
  std::string quoted(1, '"');
  quoted.append(name);
  quoted += '"';
  return quoted;
}

// Why the X server of `display` cannot be reached the way the xcb platform
// connects to it; empty when it can.
std::string XProblem(const char* display) {
  if (!display) return "an X display (DISPLAY is unset)";
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display, &screen);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  if (error == 0) return {};
  const char* reason = error == XCB_CONN_CLOSED_PARSE_ERR ? "not a display name"
                       : error == XCB_CONN_CLOSED_INVALID_SCREEN
                           ? "no such screen"
                           : "no X server accepts the connection";
  return "X display " + Quoted(display) + " (" + reason + ")";
}

// Why the Wayland socket `name` (relative to XDG_RUNTIME_DIR unless absolute)
// takes no connection; empty when it does.
std::string WaylandProblem(const char* name) {
  if (!name) return "a Wayland display (WAYLAND_DISPLAY is unset)";
  const std::string shown = "Wayland display " + Quoted(name);
  std::string path = name;
  if (path.front() != '/') {
    const char* runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime) return shown + " (XDG_RUNTIME_DIR is unset)";
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return shown + " (socket path too long)";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return shown + " (" + std::strerror(errno) + ")";
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int error = errno;
  close(fd);
  if (connected) return {};
  return shown + " (" + std::strerror(error) + ")";
}

// The names (in lower case) of the platform plugins Qt can find: those in the
// "platforms" folder of each plugin path, and in the folder of
// -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH. Read from the plugins'
// descriptions, without loading them.
std::set<std::string> InstalledPlatforms(int argc, const char* const* argv) {
  QStringList folders;
  for (const QString& path : QCoreApplication::libraryPaths()) folders << path + "/platforms";
  if (const char* path = Argument(argc, argv, "platformpluginpath")) {
    folders << QString::fromLocal8Bit(path);
  } else if (const char* variable = Environment("QT_QPA_PLATFORM_PLUGIN_PATH")) {
    folders << QString::fromLocal8Bit(variable);
  }
  std::set<std::string> names;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
      const QJsonObject data = QPluginLoader(dir.filePath(file)).metaData();
      if (!data.value("IID").toString().contains("QPlatformIntegrationFactoryInterface")) continue;
      for (const QJsonValue key : data.value("MetaData").toObject().value("Keys").toArray()) {
        names.insert(key.toString().toLower().toStdString());
      }
    }
  }
  return names;
}

// Platforms that start but put no widget window anywhere a person sees it:
// minimal draws into memory and throws it away, vkkhrdisplay draws only
// Vulkan surfaces. (offscreen stays usable: tests and screenshots use it.)
bool ShowsNoWindow(std::string_view name) { return name == "minimal" || name == "vkkhrdisplay"; }

// Starts the Qt platform the way the program is about to, in a child
// process; true when it started with a screen to open a window on, and is
// one that shows a window.
bool StartsInChild(int argc, const char* const* argv) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return true;  // cannot tell: leave it to Qt
  if (child == 0) {
    // Qt's messages about the failure are this check's business only.
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(const_cast<char*>(argv[i]));
    arguments.push_back(nullptr);
    int count = argc;
    // A platform with no screen starts, but aborts at the first window.
    const QGuiApplication probe(count, arguments.data());
    const bool shows = QGuiApplication::primaryScreen() &&
                       !ShowsNoWindow(QGuiApplication::platformName().toLower().toStdString());
    _exit(shows ? 0 : 1);
  }
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(10);
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
  }
  return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string DisplayProblem(int argc, const char* const* argv) {
  const char* platformVariable = Environment("QT_QPA_PLATFORM");
  const std::optional<std::vector<std::string>> platforms =
      PlatformNames(argc, argv, platformVariable);
  const char* x = Argument(argc, argv, "display");
  if (!x) x = Environment("DISPLAY");
  const char* wayland = Environment("WAYLAND_DISPLAY");

  std::vector<std::string> problems;
  if (!platforms) {
    if (!x && !wayland) return "no display to open (DISPLAY and WAYLAND_DISPLAY are unset)";
    if (x) problems.push_back(XProblem(x));
    if (wayland) problems.push_back(WaylandProblem(wayland));
    for (const std::string& problem : problems) {
      if (problem.empty()) return {};
    }
  } else if (platforms->empty()) {
    return "no display platform named (-platform or QT_QPA_PLATFORM names none)";
  } else {
    // Qt tries the listed platforms in order and uses the first that starts.
    const std::set<std::string> installed = InstalledPlatforms(argc, argv);
    std::vector<std::string> others;  // installed, and neither xcb nor Wayland
    for (const std::string& name : *platforms) {
      std::string problem;
      if (!installed.contains(name)) {
        problem = "display platform " + Quoted(name) + " (no such Qt platform plugin)";
      } else if (name == "xcb") {
        problem = XProblem(x);
      } else if (name.starts_with("wayland")) {
        problem = WaylandProblem(wayland);
      } else {
        others.push_back(name);
        problem = "display platform " + Quoted(name) +
                  (ShowsNoWindow(name) ? " (it shows no window)" : " (it does not start)");
      }
      if (problem.empty() && others.empty()) return {};
      problems.push_back(std::move(problem));
    }
    // A platform that cannot start may abort the process instead of letting
    // Qt try the next: try the whole setting where aborting does no harm.
    if (!others.empty() && StartsInChild(argc, argv)) return {};
    std::erase(problems, std::string());
  }
  std::string line = "cannot open ";
  for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? " nor " : "") + problems[i];
  return line;
}

}  // namespace PlatformCheck
