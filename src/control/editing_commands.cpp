#include "control/player_controller.h"

#include "control/interface_effects.h"
#include "rules/entry_rules.h"

#include <QFile>

void PlayerController::AppendFiles() {
  const std::optional<QStringList> chosen = ui_.OpenFiles(OpenDialog1);
  if (!chosen)
    return;
  std::vector<QByteArray> entries;
  entries.reserve(size_t(chosen->size()));
  for (const QString& path : *chosen)
    entries.push_back(' ' + QFile::encodeName(path));
  list_.AddAll(entries);
  if (state_.ContinuousPlay())
    PlayStep(1);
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
