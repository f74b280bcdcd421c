// RvNumEditP: the numeric edit tester. Starts the application with the
// numeric edit window as its main window and runs until that window closes.

#include <QIcon>
#include <cstdio>
#include <string>

#include "Forms.h"
#include "PrgExecScrV6b.h"
#include "RvNumEdit.h"

int main(int argc, char* argv[]) {
  // Qt aborts when it cannot open its display; say so in one line instead.
  if (const std::string problem = Vcl::DisplayProblem(argc, argv); !problem.empty()) {
    std::fprintf(stderr,
                 "RvNumEditP: %s; run it on a desktop or under xvfb-run -a, or use numedit, "
                 "which works without a display\n",
                 problem.c_str());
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
