/*
 * PlaylistEntryModel stores the entries, keeps uncountedCount_ current on every edit and, while
 * held, folds replaced rows into one dataChanged range. Playlist checks indices, throwing
 * MdkError, forwards each edit to the model and emits Changed after it. An UpdateBatch raises
 * batchDepth_, which holds the model's changes and records SetItemIndex in held fields. When the
 * outermost batch ends it releases the model, applies the held selection and then emits Changed
 * once if anything changed.
 */
#include "platform/playlist.h"

#include "platform/mdk_error.h"

#include <algorithm>
#include <string>
#include <utility>

int PlaylistEntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(items_.size());
}

QVariant PlaylistEntryModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(items_.size()))
    return {};
  // Decoding is lenient: an entry cut inside a multi-byte character still shows.
  return QString::fromLocal8Bit(items_[size_t(index.row())]);
}

void PlaylistEntryModel::Replace(int index, const QByteArray& text) {
  QByteArray& item = items_[size_t(index)];
  // Adjusted by the difference: replacing a left-out entry with a counted one lowers
  // uncountedCount_ by one, so CountedItems rises by one.
  uncountedCount_ += Uncounted(text) - Uncounted(item);
  item = text;
  if (!holding_) {
    emit dataChanged(this->index(index), this->index(index), {Qt::DisplayRole});
    return;
  }
  // heldLast_ below heldFirst_ (0 and -1 at rest) means nothing is held, so the first replacement
  // starts the range at its own index and later ones widen it: replacing row 7 and then row 3
  // holds rows 3 to 7.
  heldFirst_ = heldLast_ < heldFirst_ ? index : std::min(heldFirst_, index);
  heldLast_ = std::max(heldLast_, index);
}

void PlaylistEntryModel::Insert(int index, const QByteArray& text) {
  AnnounceHeldChanges();
  beginInsertRows({}, index, index);
  items_.insert(items_.begin() + index, text);
  uncountedCount_ += Uncounted(text);
  endInsertRows();
}

void PlaylistEntryModel::Append(const std::vector<QByteArray>& texts) {
  if (texts.empty())
    return;
  AnnounceHeldChanges();
  const int first = int(items_.size());
  beginInsertRows({}, first, first + int(texts.size()) - 1);
  items_.insert(items_.end(), texts.begin(), texts.end());
  for (const QByteArray& text : texts)
    uncountedCount_ += Uncounted(text);
  endInsertRows();
}

void PlaylistEntryModel::Delete(int index) {
  AnnounceHeldChanges();
  beginRemoveRows({}, index, index);
  // Tested before the erase, while the item is still there.
  uncountedCount_ -= Uncounted(items_[size_t(index)]);
  items_.erase(items_.begin() + index);
  endRemoveRows();
}

void PlaylistEntryModel::LeaveUncounted(ItemTest uncounted) {
  uncounted_ = uncounted;
  // Recomputed whole, since the new test may judge every stored item differently.
  uncountedCount_ = 0;
  for (const QByteArray& item : items_)
    uncountedCount_ += Uncounted(item);
}

void PlaylistEntryModel::Reset(std::vector<QByteArray> texts) {
  AnnounceHeldChanges();
  beginResetModel();
  items_ = std::move(texts);
  uncountedCount_ = 0;
  for (const QByteArray& item : items_)
    uncountedCount_ += Uncounted(item);
  endResetModel();
}

void PlaylistEntryModel::ReleaseChanges() {
  AnnounceHeldChanges();
  holding_ = false;
}

void PlaylistEntryModel::AnnounceHeldChanges() {
  if (heldLast_ < heldFirst_)
    return;
  const QModelIndex first = index(heldFirst_);
  const QModelIndex last = index(heldLast_);
  // Cleared before the emit, so a slot that replaces entries during the signal starts a new range
  // instead of widening this one.
  heldFirst_ = 0;
  heldLast_ = -1;
  emit dataChanged(first, last, {Qt::DisplayRole});
}

Playlist::Playlist(QObject* parent) : QObject(parent), model_(this), selection_(&model_) {
  // A selection is a change whoever makes it: the program or the user in a view.
  connect(&selection_, &QItemSelectionModel::selectionChanged, this, &Playlist::Announce);
}

const QByteArray& Playlist::Item(int index) const {
  if (index < 0 || index >= Count())
    throw MdkError("List index out of bounds (" + std::to_string(index) + ")");
  return model_.Items()[size_t(index)];
}

void Playlist::SetItem(int index, const QByteArray& text) {
  // Called only for its bounds check, which throws before anything changes.
  Item(index);
  model_.Replace(index, text);
  Announce();
}

void Playlist::Add(const QByteArray& text) {
  model_.Insert(Count(), text);
  Announce();
}

void Playlist::AddAll(const std::vector<QByteArray>& texts) {
  model_.Append(texts);
  Announce();
}

void Playlist::Insert(int index, const QByteArray& text) {
  if (index < 0 || index > Count())
    throw MdkError("List index out of bounds (" + std::to_string(index) + ")");
  model_.Insert(index, text);
  Announce();
}

void Playlist::Delete(int index) {
  Item(index);
  // The row's removal and the selection's clearing are one change.
  const UpdateBatch once(*this);
  // Read before the row goes, while the selection still names it.
  const bool selected = ItemIndex() == index;
  model_.Delete(index);
  // The selection model would move the selection to a neighbour; a deleted
  // entry leaves nothing selected.
  if (selected)
    SetItemIndex(-1);
  Announce();
}

void Playlist::Clear() {
  model_.Reset({});
  Announce();
}

void Playlist::SetItems(std::vector<QByteArray> texts) {
  model_.Reset(std::move(texts));
  Announce();
}

int Playlist::ItemIndex() const {
  // During a batch the held selection answers: a cleared one, or one whose entry was deleted so
  // that the persistent index turned invalid, reads as -1.
  if (selectionHeld_)
    return heldCleared_ || !heldCurrent_.isValid() ? -1 : heldCurrent_.row();
  const QModelIndexList rows = selection_.selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void Playlist::SetItemIndex(int index) {
  const bool inList = index >= 0 && index < Count();
  if (batchDepth_ > 0) {
    selectionHeld_ = true;
    // A later call in the same batch overrides an earlier one; an out-of-range index sets
    // heldCleared_ but leaves heldCurrent_ on the last valid entry.
    heldCleared_ = !inList;
    if (inList)
      heldCurrent_ = model_.index(index);
    changedInBatch_ = true;
    return;
  }
  if (!inList) {
    selection_.clearSelection();
    return;
  }
  const QModelIndex row = model_.index(index);
  selection_.setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
  emit SelectionMade(row);
}

void Playlist::Announce() {
  if (batchDepth_ > 0)
    changedInBatch_ = true;
  else
    emit Changed();
}

Playlist::UpdateBatch::UpdateBatch(Playlist& list) : list_(list) {
  if (list_.batchDepth_++ == 0)
    list_.model_.HoldChanges();
}

Playlist::UpdateBatch::~UpdateBatch() {
  if (list_.batchDepth_ > 1) {
    --list_.batchDepth_;
    return;
  }
  // Still held while the view catches up, so that all of it is one change.
  list_.model_.ReleaseChanges();
  // Runs while batchDepth_ is still 1, so the selectionChanged it causes only sets changedInBatch_
  // through Announce, and Changed goes out once below.
  list_.ApplyHeldSelection();
  list_.batchDepth_ = 0;
  if (std::exchange(list_.changedInBatch_, false))
    emit list_.Changed();
}

void Playlist::ApplyHeldSelection() {
  if (!std::exchange(selectionHeld_, false))
    return;
  const QModelIndex current = std::exchange(heldCurrent_, {});
  // Made current before any clearing, so that a clearing after the last selection leaves that
  // entry current with nothing selected.
  if (current.isValid())
    selection_.setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  if (heldCleared_ || !current.isValid())
    selection_.clearSelection();
  // Emitted even after a clearing, so a view still scrolls to the current entry.
  if (current.isValid())
    emit SelectionMade(current);
}
