/*
 * Loads and saves the playlist through the dialogs of ui_, both starting in the program's
 * directory.
 */
#include "control/player_controller.h"

#include "control/interface_effects.h"
#include "rules/entry_rules.h"
#include "rules/m3u8_text.h"
#include "rules/playlist_file.h"

#include <QDir>

#include <algorithm>

namespace {

// Only markers among the first entries turn a mode on.
constexpr int kMarkerLines = 5;

} // namespace

void PlayerController::LoadList() {
  OpenDialog3.initialDirectory = programDirectory_;
  const std::optional<QStringList> chosen = ui_.OpenFiles(OpenDialog3);
  if (!chosen)
    return;
  std::vector<QByteArray> entries = ReadPlaylistFile(chosen->first());
  // Entries are brought to their loaded form first, so the markers are compared in that form.
  std::transform(entries.begin(), entries.end(), entries.begin(), LoadForm);

  // Capped at the list's size: with two entries only those two are searched.
  const auto head = entries.begin() + std::min<std::ptrdiff_t>(kMarkerLines, entries.size());
  const bool random = std::find(entries.begin(), head, kRandomMarker) != head;
  const bool autoplay = std::find(entries.begin(), head, kAutoplayMarker) != head;

  list_.SetItems(std::move(entries));
  list_.SetItemIndex(0);
  SetRandomPlay(random);
  SetContinuousPlay(autoplay);
  if (autoplay)
    PlayStep(1);
}

void PlayerController::SaveList() {
  SaveDialog2.initialDirectory = programDirectory_;
  const std::optional<QString> chosen = ui_.SaveFile(SaveDialog2);
  if (!chosen)
    return;
  // Either the chosen filter or a .m3u8 name picks the text format; anything else gets the plain
  // list file.
  if (SaveDialog2.chosenFilter == kM3u8SaveFilter ||
      chosen->endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive))
    WritePlaylistText(*chosen, FormatM3u8(list_.Items(), QDir::currentPath()));
  else
    WritePlaylistFile(*chosen, list_.Items());
}
