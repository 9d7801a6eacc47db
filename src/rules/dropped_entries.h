#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <vector>

// Whether a drag carries anything the list can take: a local file or folder.
bool OffersLocalFiles(const QList<QUrl>& urls);

// The local paths a drop brings, in its order; anything that is not a local
// file is left out. Its folders are expanded as every way in expands them
// (ExpandEntries).
std::vector<QByteArray> DroppedEntries(const QList<QUrl>& urls);
