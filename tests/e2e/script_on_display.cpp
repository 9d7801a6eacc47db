/*
 * Starts an X11 display server, runs a shell script against it, and reports the script's exit code
 * and standard error, or why the server could not start.
 */
#include "e2e/script_on_display.h"

#include "display/display_server.h"

#include <QProcess>

ScriptRun RunScriptOnDisplay(const QProcessEnvironment& environment, const char* script,
                             const QStringList& arguments, int boundMs) {
  ScriptRun run;
  const DisplayServer server(DisplayServer::Kind::X11);
  if (!server.Problem().isEmpty()) {
    run.problem = server.Problem();
    return run;
  }
  QProcess session;
  session.setProcessEnvironment(server.Environment(environment));
  // The extra "sh" becomes $0, so the arguments are $1 onward.
  session.start(QStringLiteral("sh"), QStringList{"-c", script, "sh"} + arguments);
  if (!session.waitForFinished(boundMs)) {
    session.kill();
    // A killed script keeps exit code -1, and the note about the bound comes before whatever the
    // script wrote to standard error.
    session.waitForFinished();
    run.errors = "the script did not end within " + QByteArray::number(boundMs) + " ms\n";
  } else if (session.exitStatus() == QProcess::NormalExit) {
    run.exitCode = session.exitCode();
  }
  run.errors += session.readAllStandardError();
  return run;
}
