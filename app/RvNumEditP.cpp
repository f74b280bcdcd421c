// SPDX-License-Identifier: MIT
// RvNumEditP: the numeric edit tester. Starts the application with the
// numeric edit window as its main window and runs until that window closes.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <cstdio>
#include <optional>
#include <string>

#include "Forms.h"
#include "PlatformCheck.h"
#include "PrgExecScrV6b.h"
#include "RvNumEdit.h"

namespace {

// Answers --help and --version, which need no display, and returns the exit
// status when one of them was asked for. Every other argument is left to Qt
// (-platform NAME and the like), as before.
std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Opens the numeric edit tester window 「数値編集」: type a value and an edit pattern,\n"
      "press 「変換実行」 and read the edited text under a column ruler. The result is\n"
      "exactly as wide as the pattern. Integer digits that do not fit show as * in the\n"
      "integer positions (under a pattern that starts with its point they are lost),\n"
      "and a floating sign may then stand where the point was.\n"
      "\n"
      "It needs a display: with none it says so in one line and exits with status 1\n"
      "(xvfb-run -a RvNumEditP runs it on a virtual X server). Qt's own options,\n"
      "such as -platform offscreen, are passed on to Qt. numedit(1) does the same\n"
      "edit on the command line."));
  // Qt's options are words after one dash; reading them as long options keeps
  // one such as -reverse from passing for a bundle of letters holding -v.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Display this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Display the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  parser.parse(arguments);  // options it does not know are Qt's, for later
  if (parser.isSet(help)) {
    // The usage line names the program as QCoreApplication knows it.
    int infoArgc = 1;
    char name[] = "RvNumEditP";
    char* infoArgv[] = {name, nullptr};
    QCoreApplication info(infoArgc, infoArgv);
    std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::fputs("RvNumEditP " NUMEDIT_VERSION "\n", stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv)) return *status;

  // Qt aborts when no platform it tries can start; say so in one line instead.
  if (const std::string problem = PlatformCheck::DisplayProblem(argc, argv); !problem.empty()) {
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
