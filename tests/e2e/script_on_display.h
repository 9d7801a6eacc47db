#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a shell script run on an X server of its own gave: the server is
// started with a display number it picks itself, so that tests running side
// by side never race for one.
struct ScriptRun {
  // Empty when the script ran; else why it could not.
  QString problem;
  // Its exit code, -1 when it did not end normally within the bound.
  int exitCode = -1;
  QByteArray errors;
};

// Runs script with sh, its positional parameters arguments, in environment
// moved onto the server (the program on the xcb platform).
ScriptRun RunScriptOnDisplay(const QProcessEnvironment& environment, const char* script,
                             const QStringList& arguments, int boundMs);
