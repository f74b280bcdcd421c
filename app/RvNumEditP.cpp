// RvNumEditP: the numeric edit tester. Starts the application with the
// numeric edit window as its main window and runs until that window closes.

#include <QIcon>
#include <cstdio>

#include "Forms.h"
#include "PrgExecScrV6b.h"
#include "RvNumEdit.h"

int main(int argc, char* argv[]) {
  // Qt aborts when it has no display; say so plainly instead.
  if (!Vcl::CanOpenWindows(argc, argv)) {
    std::fputs(
        "RvNumEditP: no display to open (DISPLAY and WAYLAND_DISPLAY are unset); run it on a "
        "desktop or under xvfb-run -a, or use numedit, which works without a display\n",
        stderr);
    return 1;
  }

  // Unit initialisation, in dependency order. RV_COM6B and RvNumEdit have
  // nothing to initialise.
  PrgExecScrV6b::Initialize();

  TApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("RvNumEditP"));
  QApplication::setDesktopFileName(QStringLiteral("RvNumEditP"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/RvNumEditP.png")));
  application.CreateForm(Form1);
  return application.Run();
}
