#pragma once

#include "support/control/controller_fixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// File names that no playlist can keep, for every way into the list: the
// name (the last part of a path) and what the error box must show of it.
struct BadName {
  const char* label;
  QByteArray name;
  QString shown;
};

inline std::vector<BadName> BadNames() {
  const QByteArray longName = "long" + QByteArray(4100, 'x') + ".wav";
  return {
      {"line feed", "line\nfeed.wav", QStringLiteral("line\\nfeed.wav")},
      {"carriage return", "carriage\rreturn.wav", QStringLiteral("carriage\\rreturn.wav")},
      {"zero byte", QByteArray("zero\0byte.wav", 13), QStringLiteral("zero\\0byte.wav")},
      // Shortened to its start and its end, and its length.
      {"longer than a path", longName, QString(30, 'x') + QStringLiteral(".wav (")},
  };
}

// One error box, naming the refused file readably: escaped, and shortened
// where long.
inline void ExpectToldOnce(const QStringList& errors, const BadName& bad) {
  ASSERT_EQ(errors.size(), 1) << errors.join("\n---\n").toStdString();
  EXPECT_TRUE(errors[0].contains(bad.shown)) << errors[0].toStdString();
  EXPECT_FALSE(errors[0].contains(QString(200, 'x'))) << "a long name is shortened";
}

// Saves the list and loads it back, for the count of entries that come back:
// an entry that a save would break in pieces or cut short shows in it.
inline size_t CountAfterSaveAndLoad(ControllerTest& test, const QString& path) {
  test.dialogs.saveAnswers.push_back(path);
  test.control->Perform([&test] { test.control->SaveList(); });
  test.dialogs.openAnswers.push_back({path});
  test.control->Perform([&test] { test.control->LoadList(); });
  return test.Entries().size();
}
