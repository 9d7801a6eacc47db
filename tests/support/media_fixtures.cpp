/*
 * Makes small media files for tests, either by running a GStreamer encoding pipeline into a file
 * or by writing bytes directly, and reports each file's path with the length tests should expect.
 * One table, built once, maps each format to its file suffix, its pipeline text and its expected
 * length; AllMediaFormats, FormatName and both fixture functions read from it. WriteMediaFixture
 * builds a file and then returns DescribeMediaFixture's answer, so describing an existing fixture
 * later gives the same result. Tagged, cut-off, mislabelled and empty files come from their own
 * writers, which use the same helpers.
 */
#include "support/media_fixtures.h"

#include "media/gst_runtime.h"

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gst/gst.h>
#include <memory>
#include <stdexcept>

// Waits on the pipeline's bus for at most bound and takes only the first end-of-stream or error
// message. A null message means the bound ran out, so only an end-of-stream counts as success.
bool PlayToTheEnd(GstElement* pipeline, GstClockTime bound) {
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  std::unique_ptr<GstBus, decltype(&gst_object_unref)> bus(gst_element_get_bus(pipeline),
                                                           gst_object_unref);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus.get(), bound, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ended = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message != nullptr)
    gst_message_unref(message);
  // Both outcomes end here, so the pipeline is always left stopped in NULL, whether it ended,
  // failed or timed out.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  return ended;
}

namespace {

// Ten source buffers of a tenth of a second each: 10 × 1600 samples at 16 kHz, 10 × 800 at 8 kHz,
// or 10 pictures at 10 per second.
constexpr std::int64_t kDurationMs = 1000;
// The WMA encoder fills its last frame of 2048 samples: eight frames at 16 kHz.
constexpr std::int64_t kAsfDurationMs = 1024;
// The AAC encoder puts a frame of 1024 samples of its own before the tone.
constexpr std::int64_t kAacDurationMs = 1064;
// At 16 kbit/s and 16 kHz every MP3 frame holds 36 ms in 72 bytes.
constexpr std::int64_t kMp3FrameBytes = 72;
constexpr std::int64_t kMp3FrameMs = 36;
// The upper limit for one encoding run. If it passes, Encode throws instead of letting a stuck
// pipeline hold up the test.
constexpr GstClockTime kEncodeBound = 20 * GST_SECOND;

// Any earlier file at path is cut to nothing. A failed open leaves the stream failed, so a false
// flush covers both a bad path and a failed write. An empty string produces an empty file.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush())
    throw std::runtime_error("cannot write " + path);
}

// Tags given go to the element named "tagged", which must take them.
void Encode(const std::string& description, GstTagList* tags = nullptr) {
  GError* error = nullptr;
  std::unique_ptr<GstElement, decltype(&gst_object_unref)> pipeline(
      gst_parse_launch(description.c_str(), &error), gst_object_unref);
  // Any parse error aborts, even when the parser still returned a pipeline. The unique_ptr
  // releases that pipeline as the exception leaves.
  if (error != nullptr) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot build \"" + description + "\": " + text);
  }
  if (tags != nullptr) {
    // gst_bin_get_by_name hands back a reference of its own, which is dropped after merging.
    // REPLACE makes the given tags win over any the element already holds.
    GstElement* tagged = gst_bin_get_by_name(GST_BIN(pipeline.get()), "tagged");
    if (tagged == nullptr || !GST_IS_TAG_SETTER(tagged))
      throw std::runtime_error("nothing takes the tags in \"" + description + "\"");
    gst_tag_setter_merge_tags(GST_TAG_SETTER(tagged), tags, GST_TAG_MERGE_REPLACE);
    gst_object_unref(tagged);
  }
  // The file counts as made only when the end-of-stream arrives in time, so an error or a timeout
  // throws.
  if (!PlayToTheEnd(pipeline.get(), kEncodeBound))
    throw std::runtime_error("encoding failed: " + description);
}

// Format 0, one track, 96 ticks a quarter at the default 120 beats a minute:
// two quarter notes make one second.
std::string MidiBytes() {
  const std::string track = {
      '\x00', '\xC0', '\x00',         // piano
      '\x00', '\x90', '\x3C', '\x64', // C4 on
      '\x60', '\x80', '\x3C', '\x00', // off a quarter later
      '\x00', '\x90', '\x40', '\x64', // E4 on
      '\x60', '\x80', '\x40', '\x00', // off a quarter later
      '\x00', '\xFF', '\x2F', '\x00', // end of track
  };
  // The track's size fills only the last byte of the chunk's length field, so the track must stay
  // below 256 bytes; it is 23 bytes now.
  std::string bytes = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                       1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<char>(track.size())};
  return bytes + track;
}

} // namespace

namespace {

// durationMs is what DescribeMediaFixture reports. The MP3 row holds zero, which is never read,
// because that function computes the MP3's length from its file size.
struct FormatRow {
  MediaFormat format;
  std::string suffix;
  // How the file is made, in gst-launch syntax up to the sink; empty for a
  // file written byte by byte.
  std::string encoding;
  std::int64_t durationMs;
};

// The vector is a function-local static, filled on the first call. The fragment strings below are
// rebuilt on every call but are only read that first time.
const std::vector<FormatRow>& Formats() {
  // One second of tone at each format's rate, and of small pictures; a
  // video's pictures and sound go into one muxer named mux.
  const std::string tone16k = "audiotestsrc num-buffers=10 samplesperbuffer=1600 freq=440 ! "
                              "audio/x-raw,rate=16000,channels=1 ! audioconvert ! ";
  const std::string tone8k = "audiotestsrc num-buffers=10 samplesperbuffer=800 freq=440 ! "
                             "audio/x-raw,rate=8000,channels=1,format=U8 ! ";
  const std::string pictures =
      "videotestsrc num-buffers=10 ! video/x-raw,width=64,height=48,framerate=10/1 ! ";
  // Rows appear in the order AllMediaFormats returns them. RowOf takes the first row for a format,
  // so each format appears once. In the video rows, each encoder ends in "mux.", which links it to
  // the muxer declared last with name=mux.
  static const std::vector<FormatRow> formats{
      {MediaFormat::Wav, "wav", tone8k + "wavenc", kDurationMs},
      {MediaFormat::Mp3, "mp3", tone16k + "lamemp3enc target=bitrate bitrate=16 cbr=true", 0},
      {MediaFormat::Midi, "mid", "", kDurationMs},
      {MediaFormat::Wma, "wma", tone16k + "avenc_wmav2 bitrate=32000 ! asfmux", kAsfDurationMs},
      {MediaFormat::Avi, "avi", pictures + "jpegenc ! mux. " + tone8k + "mux. avimux name=mux",
       kDurationMs},
      {MediaFormat::Wmv, "wmv",
       pictures + "avenc_wmv2 ! mux. " + tone16k + "avenc_wmav2 bitrate=32000 ! mux. " +
           "asfmux name=mux",
       kAsfDurationMs},
      {MediaFormat::Flac, "flac", tone16k + "flacenc", kDurationMs},
      {MediaFormat::OggVorbis, "ogg", tone16k + "vorbisenc ! oggmux", kDurationMs},
      {MediaFormat::OggOpus, "opus", tone16k + "opusenc ! oggmux", kDurationMs},
      {MediaFormat::OggFlac, "oga", tone16k + "flacenc ! oggmux", kDurationMs},
      {MediaFormat::M4a, "m4a", tone16k + "avenc_aac ! mp4mux", kAacDurationMs},
      {MediaFormat::Mp4, "mp4",
       pictures + "x264enc ! mux. " + tone16k + "avenc_aac ! mux. mp4mux name=mux", kAacDurationMs},
      {MediaFormat::Mka, "mka", tone16k + "vorbisenc ! matroskamux", kDurationMs},
      {MediaFormat::Mkv, "mkv",
       pictures + "vp8enc ! mux. " + tone16k + "vorbisenc ! mux. matroskamux name=mux",
       kDurationMs},
      {MediaFormat::Webm, "webm",
       pictures + "vp8enc ! mux. " + tone16k + "opusenc ! mux. webmmux name=mux", kDurationMs},
      {MediaFormat::Aiff, "aiff", tone16k + "aiffmux", kDurationMs},
      {MediaFormat::WavPack, "wv", tone16k + "wavpackenc", kDurationMs},
  };
  return formats;
}

// A format with no row is a programming error, so this throws logic_error rather than the
// runtime_error the writers use when making a file fails.
const FormatRow& RowOf(MediaFormat format) {
  for (const FormatRow& row : Formats())
    if (row.format == format)
      return row;
  throw std::logic_error("unknown media format");
}

} // namespace

// Copied from the table once, on the first call, so every caller gets a reference to the same
// vector.
const std::vector<MediaFormat>& AllMediaFormats() {
  static const std::vector<MediaFormat> formats = [] {
    std::vector<MediaFormat> all;
    for (const FormatRow& row : Formats())
      all.push_back(row.format);
    return all;
  }();
  return formats;
}

std::string FormatName(MediaFormat format) {
  return RowOf(format).suffix;
}

// Only the MP3 branch reads the file. For other formats the table's length is returned whether or
// not the file exists, while file_size throws if the MP3 is missing. Example: 2016 bytes / 72 = 28
// frames, 28 × 36 = 1008 ms; integer division drops a partial frame.
MediaFixture DescribeMediaFixture(MediaFormat format, const std::string& dir) {
  const std::string path = dir + "/fixture." + FormatName(format);
  // The MP3 encoder adds frames of its own before and after the tone.
  if (format == MediaFormat::Mp3)
    return {path, static_cast<std::int64_t>(std::filesystem::file_size(path)) / kMp3FrameBytes *
                      kMp3FrameMs};
  return {path, RowOf(format).durationMs};
}

// Only the MIDI row has an empty encoding. Every other row gets a filesink appended, and the
// quotes keep a path containing spaces as one value.
MediaFixture WriteMediaFixture(MediaFormat format, const std::string& dir) {
  EnsureGstReady();
  const std::string path = dir + "/fixture." + FormatName(format);
  const FormatRow& row = RowOf(format);
  if (row.encoding.empty())
    WriteBytes(path, MidiBytes());
  else
    Encode(row.encoding + " ! filesink location=\"" + path + "\"");
  return DescribeMediaFixture(format, dir);
}

// FLAC gets one set of values and every other format gets the MP3 set, so tests can tell the two
// files apart. The album's non-ASCII letter must survive both writing and reading.
MediaTags TaggedFixtureTags(MediaFormat format) {
  const bool flac = format == MediaFormat::Flac;
  MediaTags tags;
  tags.title = flac ? "Slow Morning" : "Late Evening";
  tags.artist = "The Test Tones";
  tags.album = "Fixtures Ö";
  tags.trackNumber = flac ? 7 : 8;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(flac ? Qt::darkCyan : Qt::darkMagenta);
  // Else the screen's, which differ between the maker and the tests.
  picture.setDotsPerMeterX(3780);
  picture.setDotsPerMeterY(3780);
  // The picture is encoded as PNG into memory through a QBuffer. WriteTaggedFixture builds its
  // tags from this same function, so the embedded cover and the expected cover come from one
  // source.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  tags.cover = std::make_shared<const std::string>(png.toStdString());
  tags.coverType = "image/png";
  return tags;
}

std::string WriteTaggedFixture(MediaFormat format, const std::string& dir) {
  EnsureGstReady();
  const MediaTags tags = TaggedFixtureTags(format);
  // gst_sample_new takes references of its own to the buffer and caps, so the local references are
  // dropped at once. The tag list likewise keeps the sample after it is unreffed.
  GstBuffer* image = gst_buffer_new_memdup(tags.CoverBytes().data(), tags.CoverBytes().size());
  GstCaps* caps = gst_caps_new_empty_simple(tags.coverType.c_str());
  GstSample* cover = gst_sample_new(image, caps, nullptr, nullptr);
  gst_buffer_unref(image);
  gst_caps_unref(caps);
  GstTagList* list = gst_tag_list_new(
      GST_TAG_TITLE, tags.title.c_str(), GST_TAG_ARTIST, tags.artist.c_str(), GST_TAG_ALBUM,
      tags.album.c_str(), GST_TAG_TRACK_NUMBER, tags.trackNumber, GST_TAG_IMAGE, cover, nullptr);
  gst_sample_unref(cover);
  const bool flac = format == MediaFormat::Flac;
  // Any format other than FLAC gives an MP3 whose tags go to id3v2mux. In each branch the element
  // named "tagged" is the one Encode looks up.
  const std::string path = dir + (flac ? "/tagged.flac" : "/tagged.mp3");
  const std::string tone = "audiotestsrc num-buffers=10 samplesperbuffer=1600 freq=440 ! "
                           "audio/x-raw,rate=16000,channels=1 ! audioconvert ! ";
  // Encode only merges the list and never takes it over, so the list is released on both the
  // throwing and the normal path.
  try {
    Encode(tone + (flac ? "flacenc name=tagged" : "lamemp3enc ! id3v2mux name=tagged") +
               " ! filesink location=\"" + path + "\"",
           list);
  } catch (...) {
    gst_tag_list_unref(list);
    throw;
  }
  gst_tag_list_unref(list);
  return path;
}

std::string WriteTruncatedMp3(const std::string& dir) {
  // The full fixture.mp3 is made first and stays in dir beside the cut copy. 80 bytes is one
  // 72-byte frame plus 8 bytes of the next.
  const std::string whole = WriteMediaFixture(MediaFormat::Mp3, dir).path;
  const std::string path = dir + "/truncated.mp3";
  std::filesystem::copy_file(whole, path, std::filesystem::copy_options::overwrite_existing);
  // Less than two frames: too little for the media layer to know it for MP3.
  std::filesystem::resize_file(path, 80);
  return path;
}

std::string WriteTextAsMp3(const std::string& dir) {
  const std::string path = dir + "/notes.mp3";
  WriteBytes(path, "These are the words of a song, not its sound.\n");
  return path;
}

// WriteBytes truncates, so an existing file with this name is emptied as well.
std::string WriteEmptyFile(const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name;
  WriteBytes(path, "");
  return path;
}
