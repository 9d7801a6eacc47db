#pragma once

#include <QString>
#include <string>

// The cover of the track that plays, as a file that the desktop's media
// controls read by its URL: written once per track into a folder of the
// user's own, and removed when the track changes or the player ends.
class CoverArtFile {
public:
  // An empty folder keeps no covers.
  explicit CoverArtFile(QString directory) : directory_(std::move(directory)) {}
  ~CoverArtFile() { Remove(); }
  CoverArtFile(const CoverArtFile&) = delete;
  CoverArtFile& operator=(const CoverArtFile&) = delete;

  // The URL of the track's cover, its file written if it is not yet; empty
  // where there is no cover or it cannot be written.
  QString Show(int track, const std::string& image, const std::string& type);
  void Remove();

private:
  QString directory_;
  QString path_;
  int track_ = -1;
  std::string image_;
};
