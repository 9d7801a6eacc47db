#pragma once

#include "control/shuffle_draws.h"
#include "platform/media_player.h"
#include "platform/playlist.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class RandomSource;

// What the tray shows of the player: nothing yet, or how it was last told.
enum class TrayState { Unset, Stopped, Playing, Paused };

// What the player is: its list and the entry selected in it, the two modes,
// the shuffle's memory of what it has played, the current title and the
// state the tray shows. The window shows it and sends commands to it; each
// change is announced once, through Changed, to whoever follows it.
class PlayerState : public QObject {
  Q_OBJECT
public:
  static constexpr int kPlayedFlagCount = 2010;
  // How many draws one random step makes at most before it falls back.
  static constexpr int kDrawTries = 5000;

  enum class Change { List, Modes, Title, Playing, Tags };
  Q_ENUM(Change)

  explicit PlayerState(RandomSource& random, QObject* parent = nullptr);

  Playlist& List() { return list_; }
  const Playlist& List() const { return list_; }

  bool RandomPlay() const { return randomPlay_; }
  bool ContinuousPlay() const { return continuousPlay_; }
  void SetRandomPlay(bool on);
  void SetContinuousPlay(bool on);

  // The longest title shown, in bytes.
  static constexpr int kTitleBytes = 511;

  // The file opened last, as an absolute path (a stream's address as it
  // stands), and the title shown for it.
  const QString& CurrentFile() const { return currentFile_; }
  const QByteArray& CurrentTitle() const { return currentTitle_; }
  void SetCurrentMedia(const QString& file, const QByteArray& title);

  // What the file heard says of itself; only the desktop's media controls
  // show it, the window and the tray show the file's name. A stream's title
  // follows it.
  const MediaTags& Tags() const { return tags_; }
  void SetTags(const MediaTags& tags);

  TrayState Tray() const { return tray_; }
  // Announces only a state that differs from the one shown.
  void SetTray(TrayState state);

  // The shuffle. A cycle covers the first ShuffleSize positions; each
  // position played in it is flagged until the cycle starts anew.
  int ShuffleSize() const { return shuffleSize_; }
  bool Played(int position) const;
  // Random play was switched on: the cycle begins anew, its size kept.
  void ForgetPlayed();
  // A random step begins: covers the list as it is now, starting a new cycle
  // when every covered position has been played. Gives the position to fall
  // back on when no draw finds a playable entry. With repeatDraws the step
  // draws from the seed of the step before, as PreviewRandomStep did.
  int BeginRandomStep(bool repeatDraws = false);
  // The playable position that the next random steps with repeated draws
  // would select, the steps that fall back on an unplayable entry included,
  // or -1 where none of them would; nothing the steps will see changes.
  int PreviewRandomStep(int steps);
  // Draws unplayed positions, flagging and selecting each, until one holds a
  // playable entry (true) or the tries run out (false).
  bool DrawPlayable(int& triesLeft);
  // No draw found one: the fallback position is flagged and selected.
  void FallBackTo(int position);

signals:
  void Changed(PlayerState::Change what);

private:
  void StartNewShuffleCycle();

  Playlist list_;
  bool randomPlay_ = false;
  bool continuousPlay_ = false;
  QString currentFile_;
  QByteArray currentTitle_;
  MediaTags tags_;
  TrayState tray_ = TrayState::Unset;
  RandomSource& random_;
  ShuffleDraws draws_;
  std::array<std::uint8_t, kPlayedFlagCount> playedFlags_{};
  int shuffleSize_ = 0;
};
