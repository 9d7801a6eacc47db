/*
 * Keeps the values drawn from one seed and size, for later steps from that seed to reuse, and the
 * length of the leading run known to fall on flagged positions.
 */
#include "control/shuffle_draws.h"

#include "platform/random_source.h"

#include <algorithm>

void ShuffleDraws::Begin(unsigned seed, int size) {
  cursor_ = 0;
  // Same seed and size: the kept values and run stay, and only the cursor restarts.
  if (seed == seed_ && size == size_)
    return;
  seed_ = seed;
  size_ = size;
  values_.clear();
  knownFlagged_ = 0;
  source_.Seed(seed);
}

void ShuffleDraws::SkipFlagged(int& tries) {
  if (cursor_ >= knownFlagged_)
    return;
  const auto skipped = int(std::min<std::size_t>(knownFlagged_ - cursor_, std::size_t(tries)));
  cursor_ += std::size_t(skipped);
  tries -= skipped;
}

int ShuffleDraws::Next() {
  return ValueAt(cursor_++);
}

int ShuffleDraws::ValueAt(std::size_t i) {
  // An empty cover draws position 0 without asking the generator.
  if (size_ <= 0)
    return 0;
  while (values_.size() <= i)
    values_.push_back(source_.Draw() % size_);
  return values_[i];
}

void ShuffleDraws::Flagged() {
  if (size_ > 0 && cursor_ == knownFlagged_ + 1)
    knownFlagged_ = cursor_;
}
