#include "Mdkmain.h"

#include "rules/entry_batch.h"

void TForm1::TakeHandedFile(const QByteArray& entry) {
  TakeHandedFiles({entry});
}

// Taken one by one, each file would stop the one before it and open itself,
// and only the last open would stand: the batch goes straight to that end,
// with one open for however many files. The files are in the list before
// anything is stopped: their hand-off files are gone, and a stop that fails
// must not lose them.
void TForm1::TakeHandedFiles(std::vector<QByteArray> entries) {
  TakeEntryBatch(std::move(entries), [this](std::vector<QByteArray> kept) {
    list_.AddAll(kept);
    StopPlayback();
    list_.SetItemIndex(list_.Count() - 1);
    PlayStep(0);
  });
}
