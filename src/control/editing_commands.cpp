#include "control/player_controller.h"

#include "control/interface_effects.h"
#include "rules/entry_batch.h"
#include "rules/entry_expansion.h"
#include "rules/entry_rules.h"
#include "rules/playlist_formats.h"

#include <QFile>
#include <algorithm>
#include <iterator>

void PlayerController::AppendFiles() {
  const std::optional<QStringList> chosen = ui_.OpenFiles(OpenDialog1);
  if (!chosen)
    return;
  // A chosen file is a blank entry, as the dialog has always added it; a
  // chosen playlist is its entries in its place, as from every way in.
  std::vector<QByteArray> entries;
  QStringList problems;
  for (const QString& path : *chosen) {
    if (!PlaylistFormatOf(path)) {
      entries.push_back(' ' + QFile::encodeName(path));
      continue;
    }
    // Its entries take the blank form too; those of the player's own list
    // have their forms already, which LoadForm leaves as they are.
    Expansion listed = ExpandEntries({QFile::encodeName(path)});
    std::transform(listed.entries.begin(), listed.entries.end(), std::back_inserter(entries),
                   LoadForm);
    problems << listed.problems;
  }
  TakeEntryBatch(
      std::move(entries),
      [this](std::vector<QByteArray> kept) {
        list_.AddAll(kept);
        if (state_.ContinuousPlay())
          PlayStep(1);
      },
      [this](const QString& message) { ui_.ShowError(message); }, std::move(problems));
}

void PlayerController::RemoveSelected() {
  const int index = list_.ItemIndex();
  if (index < 0)
    return;
  list_.Delete(index);
}

void PlayerController::RemoveAll() {
  list_.Clear();
  // Set directly, not through the toggle, so the shuffle's played flags stay.
  state_.SetRandomPlay(false);
}

bool PlayerController::CanCopy() const {
  return list_.ItemIndex() >= 0;
}

void PlayerController::CopySelected() {
  const int index = list_.ItemIndex();
  if (index < 0)
    return;
  const QByteArray text = CopyText(list_.Item(index));
  if (!text.isEmpty())
    ui_.CopyToClipboard(QString::fromLocal8Bit(text));
}
