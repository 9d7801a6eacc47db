/*
 * Carries out the form's outward effects: error boxes, the busy cursor, the clipboard and file
 * dialogs, each handed on to Qt or a platform helper.
 */
#include "Mdkmain.h"

#include "platform/file_dialogs.h"
#include "platform/widgets/error_box.h"

#include <QClipboard>
#include <QGuiApplication>

void TForm1::ShowError(const QString& message) {
  ShowErrorBox(message);
}

// Qt stacks override cursors, so each BeginBusy needs exactly one EndBusy.
void TForm1::BeginBusy() {
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void TForm1::EndBusy() {
  QGuiApplication::restoreOverrideCursor();
}

void TForm1::CopyToClipboard(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

std::optional<QStringList> TForm1::OpenFiles(FileDialogSetup& setup) {
  return dialogs_.OpenFiles(setup);
}

std::optional<QString> TForm1::SaveFile(FileDialogSetup& setup) {
  return dialogs_.SaveFile(setup);
}
