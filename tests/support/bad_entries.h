/*
 * Saves and reloads a playlist through the window's menu actions, to check which entries survive
 * the round trip.
 */
#pragma once

#include "support/control/bad_names.h"
#include "support/form_fixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The same through the window's own menu items.
inline size_t CountAfterSaveAndLoad(FormTest& test, const QString& path) {
  test.dialogs.saveAnswers.push_back(path);
  test.Action("savelist1")->trigger();
  // The load dialog's answer is a list holding one path, queued before the action asks for it.
  test.dialogs.openAnswers.push_back({path});
  test.Action("loadlist1")->trigger();
  return test.Entries().size();
}
