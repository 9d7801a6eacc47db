#include "control/player_state.h"

#include "platform/random_source.h"
#include "rules/entry_rules.h"

#include <algorithm>

namespace {

constexpr int kShuffleCoverage = 2006;

} // namespace

PlayerState::PlayerState(RandomSource& random, QObject* parent)
    : QObject(parent), random_(random), draws_(random) {
  list_.LeaveUncounted(IsModeMarker);
  connect(&list_, &Playlist::Changed, this, [this] { emit Changed(Change::List); });
}

void PlayerState::SetRandomPlay(bool on) {
  if (std::exchange(randomPlay_, on) != on)
    emit Changed(Change::Modes);
}

void PlayerState::SetContinuousPlay(bool on) {
  if (std::exchange(continuousPlay_, on) != on)
    emit Changed(Change::Modes);
}

void PlayerState::SetCurrentMedia(const QString& file, const QByteArray& title) {
  // The same title again may be another file of the same name.
  const bool fileChanged = std::exchange(currentFile_, file) != file;
  const bool titleChanged = std::exchange(currentTitle_, title) != title;
  if (fileChanged || titleChanged)
    emit Changed(Change::Title);
}

// A stream's title is what it says it plays now, or the station, and its
// address until it says either.
void PlayerState::SetTags(const MediaTags& tags) {
  if (tags == tags_)
    return;
  tags_ = tags;
  emit Changed(Change::Tags);
  const std::string address = currentFile_.toStdString();
  if (!IsStreamAddress(address))
    return;
  const std::string& named = !tags.title.empty() ? tags.title : tags.station;
  SetCurrentMedia(QString(currentFile_),
                  CutToWholeCharacters(QByteArray::fromStdString(named.empty() ? address : named),
                                       kTitleBytes));
}

void PlayerState::SetTray(TrayState state) {
  if (std::exchange(tray_, state) != state)
    emit Changed(Change::Playing);
}

bool PlayerState::Played(int position) const {
  return position >= 0 && position < kPlayedFlagCount && playedFlags_[size_t(position)] != 0;
}

void PlayerState::ForgetPlayed() {
  std::fill(playedFlags_.begin(), playedFlags_.begin() + shuffleSize_, 0);
  draws_.ForgetFlagged();
}

void PlayerState::StartNewShuffleCycle() {
  ForgetPlayed();
  for (int i = 0; i < list_.Count(); ++i)
    if (list_.Item(i).startsWith('*'))
      list_.SetItem(i, StarReset(list_.Item(i)));
}

namespace {

int ShuffleSizeFor(int count) {
  return count >= PlayerState::kPlayedFlagCount ? kShuffleCoverage : count;
}

// The first position of the cycle not played yet; size when all were.
template <class Flags> int FirstUnplayed(const Flags& flags, int size) {
  return int(std::find(flags.begin(), flags.begin() + size, 0) - flags.begin());
}

} // namespace

int PlayerState::BeginRandomStep(bool repeatDraws) {
  shuffleSize_ = ShuffleSizeFor(list_.Count());
  const bool repeat = repeatDraws && draws_.Covers(shuffleSize_);
  draws_.Begin(repeat ? draws_.Seed() : random_.ClockSeed(), shuffleSize_);
  const int first = FirstUnplayed(playedFlags_, shuffleSize_);
  if (first == shuffleSize_)
    StartNewShuffleCycle();
  return first;
}

bool PlayerState::DrawPlayable(int& triesLeft) {
  while (triesLeft > 0) {
    draws_.SkipFlagged(triesLeft);
    if (triesLeft == 0)
      break;
    --triesLeft;
    const int r = draws_.Next();
    if (playedFlags_[size_t(r)] != 0) {
      draws_.Flagged();
      continue;
    }
    // On an empty list there is no position 0 to draw.
    if (r >= list_.Count())
      continue;
    playedFlags_[size_t(r)] = 1;
    draws_.Flagged();
    list_.SetItemIndex(r);
    if (!IsUnplayable(list_.Item(r)))
      return true;
  }
  return false;
}

// The steps' draws and fallbacks, walked on a copy of the flags: the values
// are those the steps will read from the same seed, and a cycle that a step
// would start anew starts anew here with the star entries as it would leave
// them.
int PlayerState::PreviewRandomStep(int steps) {
  const int count = list_.Count();
  const int size = ShuffleSizeFor(count);
  if (!draws_.Covers(size))
    draws_.Begin(random_.ClockSeed(), size);
  auto flags = playedFlags_;
  bool starsReset = false;
  const auto playable = [&](int position) {
    const QByteArray& entry = list_.Item(position);
    return !IsUnplayable(starsReset && entry.startsWith('*') ? StarReset(entry) : entry);
  };
  for (; steps > 0; --steps) {
    const int first = FirstUnplayed(flags, size);
    if (first == size) {
      std::fill(flags.begin(), flags.begin() + size, 0);
      starsReset = true;
    }
    for (int i = 0; i < kDrawTries; ++i) {
      const int r = draws_.ValueAt(std::size_t(i));
      if (flags[size_t(r)] != 0 || r >= count)
        continue;
      flags[size_t(r)] = 1;
      if (playable(r))
        return r;
    }
    flags[size_t(first)] = 1;
    if (first < count && playable(first))
      return first;
  }
  return -1;
}

void PlayerState::FallBackTo(int position) {
  // After a new cycle the fallback position is one past the covered part,
  // which may lie past the end: then nothing is selected.
  playedFlags_[size_t(position)] = 1;
  list_.SetItemIndex(position);
}
