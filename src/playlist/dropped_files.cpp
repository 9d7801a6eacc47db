/*
 * Accepts a drag only when it offers a local file, and turns a drop into a batch of its local
 * paths that is appended to the list, stopping playback and playing from the first path added.
 */
#include "Mdkmain.h"

#include "platform/error_box.h"
#include "rules/dropped_entries.h"
#include "rules/entry_batch.h"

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
  std::vector<QByteArray> entries = DroppedEntries(event->mimeData()->urls());
  event->acceptProposedAction();
  Guarded([this, &entries] { TakeDroppedFiles(entries); });
}

void TForm1::TakeDroppedFiles(std::vector<QByteArray> entries) {
  TakeEntryBatch(std::move(entries), [this](std::vector<QByteArray> kept) {
    // Counted before AddAll, so with five entries already listed, play starts at index 5, the
    // first dropped entry.
    const int first = list_.Count();
    list_.AddAll(kept);
    StopPlayback();
    list_.SetItemIndex(first);
    PlayStep(0);
  });
}
