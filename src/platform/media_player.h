#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Whether a name is a network address (http:// or https://, the scheme in
// any case) that the media layer plays as it stands: a stream, not a file.
inline bool IsStreamAddress(std::string_view name) {
  const auto startsWith = [name](std::string_view scheme) {
    if (name.size() <= scheme.size())
      return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      const char c = name[i];
      if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != scheme[i])
        return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// Player modes as the program reads them; 3, 4 and 6 are never acted upon.
enum MediaMode : int {
  mpNotReady = 0,
  mpStopped = 1,
  mpPlaying = 2,
  mpRecording = 3,
  mpSeeking = 4,
  mpPaused = 5,
  mpOpen = 6,
};

// What a media file says of itself, as far as it has been read: texts in
// UTF-8, at most 1 KiB each, empty (or 0) where the file does not say.
struct MediaTags {
  std::string title;
  std::string artist;
  std::string album;
  // Who sends it: a radio station names itself so.
  std::string station;
  unsigned trackNumber = 0;
  // The embedded picture, the front cover where the file marks one: its
  // bytes and their MIME type. A picture can be megabytes: every copy of the
  // tags shares the one read.
  std::shared_ptr<const std::string> cover;
  std::string coverType;

  const std::string& CoverBytes() const {
    static const std::string none;
    return cover ? *cover : none;
  }
  bool operator==(const MediaTags& other) const {
    return title == other.title && artist == other.artist && album == other.album &&
           station == other.station && trackNumber == other.trackNumber &&
           coverType == other.coverType &&
           (cover == other.cover || CoverBytes() == other.CoverBytes());
  }
};

// The media device the window drives. All calls come from the GUI thread.
// Failures are thrown as MdkError with a message a user can read; a failure
// of the sound or video output rather than of the file is an MdkOutputError.
class MediaPlayer {
public:
  virtual ~MediaPlayer() = default;

  // The file that the next Open opens, as raw bytes; a relative name is
  // resolved against the current directory at the moment of Open.
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual std::string FileName() const = 0;

  // Closes what is open, then opens FileName synchronously (bounded in time).
  // On success the media is at its start, Mode() is mpStopped and Error() 0;
  // on failure it throws and no media is open.
  virtual void Open() = 0;
  // Opens FileName as Open does, without waiting for the media to get ready:
  // a name that cannot be opened at all throws at once; otherwise the end of
  // the open is told through OnOpened, from the event loop or before this
  // returns. Until then the media counts as open and at its start, Error() is
  // 0, and the commands given meanwhile are carried out once it is ready. A
  // media layer that cannot open in the background opens at once.
  virtual void BeginOpen() {
    Open();
    if (OnOpened)
      OnOpened(nullptr);
  }
  // Starts from the current position and returns at once; rewinds first when
  // the media is at its end. Throws only when no media is open.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Throws the not-open error when no media is open.
  virtual void Stop() = 0;
  // Does nothing when no media is open.
  virtual void Close() = 0;

  virtual int Mode() = 0;
  // Milliseconds, as last read: neither waits for the media. Length throws
  // when no media is open; Position is 0 then.
  virtual std::int64_t Length() = 0;
  virtual std::int64_t Position() = 0;
  // Result code of the last device command, 0 for success.
  virtual int Error() const = 0;
  // What is wrong with an output that does not stop play (no sound device,
  // so the media plays silently), once; empty when there is nothing new.
  virtual std::string TakeOutputNotice() = 0;

  // Moves the open media to a position in milliseconds, kept within it; a
  // paused media stays paused there. Throws when no media is open.
  virtual void Seek(std::int64_t positionMs) = 0;
  // The level the user hears, 0 (silent) to 1 (full), for every media from
  // now on, as a desktop mixer's slider sets it.
  virtual double Volume() const = 0;
  virtual void SetVolume(double level) = 0;

  // The file to go on with, without a gap, when the open media comes to its
  // end while playing; empty for none. Set before Open for the media it
  // opens (a short file is read whole while it opens), and changed at any
  // time before its end. The media layer may not manage it (then the media
  // ends as usual).
  virtual void PrepareNext(const std::string& fileName) = 0;

  // Called from the event loop, soon after the open media came to its end or
  // stopped on a failure: whoever plays on need not wait for a poll.
  std::function<void()> OnEnded;
  // Called from the event loop once the prepared file really plays, seamless
  // after the one before: it is now the open media.
  std::function<void(const std::string& fileName)> OnContinued;

  // Called when an open that BeginOpen started has ended: with nothing when
  // the media is ready, with the failure (an MdkError, or an MdkOutputError
  // where the output is to blame) when no media is open any more.
  std::function<void(std::exception_ptr failure)> OnOpened;

  // The tags of the open media, of the file that is heard.
  virtual MediaTags Tags() const = 0;
  // Called from the event loop when Tags has changed.
  std::function<void()> OnTagsChanged;
  // Called from the event loop when the open media stopped answering and was
  // closed; the message tells the user so.
  std::function<void(const std::string& message)> OnGivenUp;

  // Whether text shows over a video's picture, the subtitles beside the file
  // and its own alike: for the open media at once and every media after it.
  // A media layer that shows no text keeps them shown.
  virtual bool SubtitlesShown() const { return true; }
  virtual void SetSubtitlesShown(bool) {}

  // While a stream that plays waits for its buffer to fill again: how full
  // it is, in percent; -1 otherwise.
  virtual int Buffering() { return -1; }
};
