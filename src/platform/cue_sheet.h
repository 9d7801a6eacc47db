#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A track of a CUE sheet: the span of its audio file that it plays, and what
// the sheet calls it. Texts are UTF-8.
struct CueTrack {
  // Its place in the sheet, from 1.
  int number = 0;
  // The audio file, absolute; a relative name is taken against the sheet's
  // folder.
  std::string file;
  std::string title;
  // The track's own performer, or else the sheet's.
  std::string performer;
  // The sheet's title: the album.
  std::string album;
  std::int64_t startMs = 0;
  // Where the next track of the same file begins; -1 runs to the file's end.
  std::int64_t endMs = -1;
};

// The longest sheet read: a real one is a few kilobytes.
inline constexpr std::int64_t kLongestCueSheet = 1024 * 1024;

// The tracks of a CUE sheet, in its order. Throws MdkError naming the sheet
// when it cannot be read, is longer than kLongestCueSheet, is no CUE sheet or
// names no track.
std::vector<CueTrack> ReadCueSheet(const std::string& path);

// A track as a list entry names it: the sheet's path, '#', the track's
// number in two digits, and, after a blank, what the track is called
// ("performer - title"), which only shows it and is never read back.
std::string CueTrackEntry(const std::string& sheetPath, const CueTrack& track);

struct CueTrackName {
  std::string sheet;
  int number = 0;
};
// The sheet and number of an entry in that form; none for any other name.
std::optional<CueTrackName> ParseCueTrackName(std::string_view name);
// What the track is called as the entry shows it; empty when it says nothing.
std::string_view CueTrackCaption(std::string_view name);

// The track an entry names. Throws MdkError when its sheet cannot be read or
// holds no such track.
CueTrack ReadCueTrack(const CueTrackName& name);
