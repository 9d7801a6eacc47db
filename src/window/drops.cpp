/*
 * Accepts drags that offer local files, and on a drop hands the entries made from its URLs to the
 * controller through Perform.
 */
#include "Mdkmain.h"

#include "rules/dropped_entries.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Only files: the cursor refuses anything else before it is dropped.
  if (event->mimeData()->hasUrls() && OffersLocalFiles(event->mimeData()->urls()))
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls())
    return;
  // The entries are made before the drop is accepted; the lambda captures them by reference and
  // moves them out.
  std::vector<QByteArray> entries = DroppedEntries(event->mimeData()->urls());
  event->acceptProposedAction();
  controller_.Perform([this, &entries] { controller_.TakeDroppedFiles(std::move(entries)); });
}
