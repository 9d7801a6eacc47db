/*
 * Drives a pipeline to PAUSED within a deadline and turns every failure into a thrown error for
 * the user, blaming the sound or video output when the error or stall lies there and the file
 * otherwise. Run starts the preroll through Start, then waits on the bus for an error or for the
 * pipeline's own async-done. If neither comes by GstMediaPlayer::kStallRetry, a local file is set
 * back to READY and started once more, unless an output has a stream but has not started, which is
 * waited for to the deadline instead. StartAt, called after Run, seeks into the file and waits for
 * that preroll in the same way, without a retry.
 */
#include "media/detail/preroll.h"

#include "media/detail/media_path.h"
#include "media/detail/span_seek.h"
#include "media/gst_media_player.h"
#include "platform/log_categories.h"
#include "platform/mdk_error.h"
#include "platform/media_player.h"

#include <cstdio>
#include <memory>

namespace {

using MessagePtr = std::unique_ptr<GstMessage, decltype(&gst_message_unref)>;
using BusPtr = std::unique_ptr<GstBus, decltype(&gst_object_unref)>;
using Clock = std::chrono::steady_clock;

// How long a refused state change may take to put its reason on the bus.
constexpr GstClockTime kErrorGrace = 500 * GST_MSECOND;

} // namespace

// Truncates to tenths and shows the tenth only when it is not zero: 4000 ms gives "4", 500 ms
// gives "0.5", 1250 ms gives "1.2".
std::string SecondsText(std::chrono::milliseconds bound) {
  const auto tenths = bound.count() / 100;
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

// A missing error, or one with no or empty text, gets a fixed sentence instead; the debug string
// is not asked for.
std::string ErrorText(GstMessage* message) {
  GError* error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  std::string text = error != nullptr && error->message != nullptr && *error->message != '\0'
                         ? error->message
                         : "The media layer reported an unnamed error.";
  if (error != nullptr)
    g_error_free(error);
  return text;
}

void GstPreroll::Fail(const std::string& reason) const {
  throw MdkError(CannotOpenMessage(path, reason));
}

// The error as the user should read it: an output's failure is not the file's.
void GstPreroll::Fail(GstMessage* error) const {
  // Sound is checked before video; ComesFrom walks up the source's parents, so an element inside
  // an automatic sink still blames that output.
  for (const GstOutput* output : {&sound, &video})
    if (ComesFrom(*output, GST_MESSAGE_SRC(error)))
      throw MdkOutputError("The " + std::string(output->name) + " does not work, so " + path +
                           " cannot be played: " + ErrorText(error));
  Fail(ErrorText(error));
}

void GstPreroll::FailStalled(std::chrono::milliseconds bound) const {
  // An output is blamed only when its sink pad already has caps but its state change is still
  // async; otherwise the media is.
  for (const GstOutput* output : {&sound, &video})
    if (ReachedButNotStarted(pipeline, *output))
      throw MdkOutputError("The " + std::string(output->name) + " did not start within " +
                           SecondsText(bound) + " seconds, so " + path + " cannot be played.");
  Fail("The media did not get ready within " + SecondsText(bound) + " seconds");
}

bool GstPreroll::Start(GstBus* bus) const {
  // SUCCESS or NO_PREROLL returns true, since nothing is left to wait for; ASYNC returns false so
  // that the caller waits for async-done.
  const GstStateChangeReturn change = gst_element_set_state(pipeline, GST_STATE_PAUSED);
  if (change != GST_STATE_CHANGE_FAILURE)
    return change != GST_STATE_CHANGE_ASYNC;
  // The refusal can come back before the reason reaches the bus.
  const MessagePtr error(gst_bus_timed_pop_filtered(bus, kErrorGrace, GST_MESSAGE_ERROR),
                         gst_message_unref);
  // An error that arrives within kErrorGrace supplies the reason; after that the refusal is
  // reported without one.
  if (error)
    Fail(error.get());
  Fail("The media layer refused to open it");
}

void GstPreroll::Run(Clock::time_point deadline, std::chrono::milliseconds bound) const {
  const BusPtr bus(gst_element_get_bus(pipeline), gst_object_unref);
  if (Start(bus.get()))
    return;
  // The single point at which a stalled first attempt is restarted; after the restart, only the
  // deadline counts.
  const Clock::time_point retryAt = Clock::now() + GstMediaPlayer::kStallRetry;
  // A stream is not started again: a slow server would only be asked anew.
  bool retried = IsStreamAddress(path);
  for (;;) {
    // Waits until retryAt before the retry and until the deadline after it; a point already past
    // gives no pop, so the message is null and counts as a timeout.
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
        (retried ? deadline : std::min(retryAt, deadline)) - Clock::now());
    const MessagePtr message(
        left.count() > 0
            ? gst_bus_timed_pop_filtered(bus.get(), left.count(),
                                         GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE))
            : nullptr,
        gst_message_unref);
    if (message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR)
      Fail(message.get());
    if (message) {
      // Only the async-done posted by the pipeline itself ends the preroll; one from any other
      // source is skipped.
      if (GST_MESSAGE_SRC(message.get()) == GST_OBJECT(pipeline))
        return;
      continue;
    }
    // A null message is a timeout: it fails once the retry is spent or the deadline is reached,
    // and otherwise leads to the one restart.
    if (retried || Clock::now() >= deadline)
      FailStalled(bound);
    retried = true;
    // A demuxer that fails the moment it is plugged in can have its error
    // dropped by the decoder bin, which then waits for it forever; a second
    // attempt almost always gets the error through. A slow output is not
    // helped by it and is waited for instead.
    if (ReachedButNotStarted(pipeline, sound) || ReachedButNotStarted(pipeline, video)) {
      qCDebug(MediaLog) << "preroll of" << path.c_str() << "waits on a slow output";
      continue;
    }
    qCDebug(MediaLog) << "preroll of" << path.c_str() << "stalled; starting it once more";
    // READY drops the first attempt's preroll; the bus is then drained so that its leftover
    // async-done cannot end the second attempt, while a queued error still fails.
    gst_element_set_state(pipeline, GST_STATE_READY);
    while (GstMessage* raw = gst_bus_pop(bus.get())) {
      const MessagePtr stale(raw, gst_message_unref);
      if (GST_MESSAGE_TYPE(raw) == GST_MESSAGE_ERROR)
        Fail(raw);
    }
    // Otherwise the loop goes on with retried set, waiting only for the deadline.
    if (Start(bus.get()))
      return;
  }
}

void GstPreroll::StartAt(std::int64_t positionMs, std::int64_t stopMs, Clock::time_point deadline,
                         std::chrono::milliseconds bound) const {
  // -1 stays when the duration is unknown, and then the start is not checked. For example,
  // positionMs 125000 past the end reads "2:05".
  gint64 length = -1;
  if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &length) && length >= 0 &&
      positionMs * GST_MSECOND >= length) {
    const std::int64_t seconds = positionMs / 1000;
    char at[32];
    std::snprintf(at, sizeof at, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    Fail(std::string("Its track begins at ") + at + ", after the end of the file");
  }
  if (!SeekInFile(pipeline, positionMs, stopMs))
    Fail("It cannot be played from where its track begins");
  const BusPtr bus(gst_element_get_bus(pipeline), gst_object_unref);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
    const MessagePtr message(
        left > 0 ? gst_bus_timed_pop_filtered(
                       bus.get(), left, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE))
                 : nullptr,
        gst_message_unref);
    // Unlike Run, there is no second attempt: a timeout fails at once.
    if (!message)
      FailStalled(bound);
    if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR)
      Fail(message.get());
    if (GST_MESSAGE_SRC(message.get()) == GST_OBJECT(pipeline))
      return;
  }
}
