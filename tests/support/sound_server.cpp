/*
 * Runs a private PulseAudio daemon for a test and records what reaches its null sink, so a test
 * can check the sound a player makes. The constructor finds the tools, points the environment at a
 * temporary directory and the server's socket, and starts the daemon; any problem is kept as text
 * instead of being thrown. StartRecording runs parec on the sink's monitor, WaitForQuietAfterSound
 * keeps adding its output to recorded_ until sound has been followed by enough silence, and
 * StopRecording returns everything as samples. The free functions measure silence in recorded
 * samples and in a file decoded with GStreamer at the same rate.
 */
#include "support/sound_server.h"

#include "support/media_fixtures.h"
#include "support/session_bus.h"
#include "support/wait.h"

#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <gst/gst.h>
#include <sys/prctl.h>
#include <utility>

namespace {

// Also bounds the wait after a kill, each pactl probe and the recorder's warm-up.
constexpr int kStartBoundMs = 10000;

// Two bytes per sample, and a trailing odd byte is dropped. recorded_ keeps all the bytes, so a
// sample split across two reads is complete on the next pass.
std::vector<std::int16_t> Samples(const QByteArray& raw) {
  std::vector<std::int16_t> samples(std::size_t(raw.size()) / 2);
  std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
  return samples;
}

bool Loud(std::int16_t sample) {
  return std::abs(int(sample)) > kLoud;
}

} // namespace

// Stops at the first missing tool, leaving problem_ set and no server started. HOME and the Pulse
// runtime and state paths all point into dir_, so the server and its clients keep their state
// there.
SoundServer::SoundServer() {
  for (const char* tool : {"pulseaudio", "parec", "pactl"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      problem_ = QStringLiteral("%1 is not installed (scripts/install-deps installs it)")
                     .arg(QString::fromLatin1(tool));
      return;
    }
  environment_ = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"HOME", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
    environment_.insert(QString::fromLatin1(variable), dir_.path());
  environment_.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(Address()));
  daemon_.setProcessEnvironment(environment_);
  recorder_.setProcessEnvironment(environment_);
  daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // A test that dies takes its server with it: a server left behind would
  // hold the test's output open, and the run would wait for it.
  daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  if (!Start())
    problem_ = QStringLiteral("the sound server did not start within %1 ms").arg(kStartBoundMs);
}

// Only kills and waits. Start brings the server back and reuses dir_, so the socket path and
// Address stay the same.
void SoundServer::Kill() {
  daemon_.kill();
  daemon_.waitForFinished(kStartBoundMs);
}

// -n skips the default script, so only the two listed modules load: the null sink "heard" at
// kRate, and a native socket at dir_/native that takes anonymous clients. --exit-idle-time=-1
// keeps the server from exiting while idle.
bool SoundServer::Start() {
  daemon_.start(
      QStringLiteral("pulseaudio"),
      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
       QStringLiteral("--log-target=file:") + dir_.filePath(QStringLiteral("server.log")),
       QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=heard rate=%1").arg(kRate),
       QStringLiteral("-L"),
       QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
           dir_.filePath(QStringLiteral("native"))});
  // The server counts as ready once a fresh pactl info run exits with 0; each probe starts a new
  // process.
  return WaitFor(
      [&] {
        QProcess info;
        info.setProcessEnvironment(environment_);
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return info.waitForFinished(kStartBoundMs) && info.exitCode() == 0;
      },
      kStartBoundMs);
}

// The recorder is stopped before the daemon it records from.
SoundServer::~SoundServer() {
  StopProcess(recorder_);
  StopProcess(daemon_);
}

QByteArray SoundServer::Address() const {
  return "unix:" + QFile::encodeName(dir_.filePath(QStringLiteral("native")));
}

void SoundServer::StartRecording() {
  recorder_.start(QStringLiteral("parec"),
                  {QStringLiteral("-d"), QStringLiteral("heard.monitor"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                   QStringLiteral("--channels=1"), QStringLiteral("--raw"),
                   QStringLiteral("--latency-msec=10")});
  // The wait that follows asks for 0.1 s of 16-bit mono: 48000 / 10 × 2 = 9600 bytes.
  recorder_.waitForStarted();
  // A null sink that nobody listens to renders up to 2 s ahead, and a stream
  // that joins it then is heard only once that has played out. Once the
  // monitor delivers, the sink renders in the recorder's short periods.
  WaitFor([&] { return recorder_.bytesAvailable() >= kRate / 10 * 2; }, kStartBoundMs);
}

// quietMs becomes a sample count, so 200 ms gives 200 × 48000 / 1000 = 9600 samples. The search
// runs backwards for the last loud sample and succeeds only when something was loud and at least
// that many quiet samples follow it.
bool SoundServer::WaitForQuietAfterSound(int quietMs, int boundMs) {
  const std::size_t quiet = std::size_t(quietMs) * kRate / 1000;
  return WaitFor(
      [&] {
        recorded_ += recorder_.readAllStandardOutput();
        const std::vector<std::int16_t> samples = Samples(recorded_);
        const auto lastLoud = std::find_if(samples.rbegin(), samples.rend(), Loud);
        return lastLoud != samples.rend() && std::size_t(lastLoud - samples.rbegin()) >= quiet;
      },
      boundMs);
}

// exchange empties recorded_ so the next recording starts fresh. Output still buffered in the
// QProcess after it stops is appended.
std::vector<std::int16_t> SoundServer::StopRecording() {
  StopProcess(recorder_);
  const QByteArray raw = std::exchange(recorded_, {}) + recorder_.readAllStandardOutput();
  return Samples(raw);
}

// Only quiet samples between the first and the last loud one count, so leading and trailing
// silence are left out, and each loud sample resets the run. Example: 4800 quiet samples in a row
// give 4800 × 1000 / 48000 = 100 ms.
double LongestSilenceMs(const std::vector<std::int16_t>& samples) {
  const auto first = std::find_if(samples.begin(), samples.end(), Loud);
  if (first == samples.end())
    return -1;
  const auto last = std::find_if(samples.rbegin(), samples.rend(), Loud).base();
  std::size_t longest = 0;
  std::size_t run = 0;
  for (auto sample = first; sample != last; ++sample) {
    run = Loud(*sample) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return double(longest) * 1000 / SoundServer::kRate;
}

// Decodes to raw mono 16-bit samples at the server's rate in a temporary file. If the pipeline
// cannot be built or does not end within 10 s, the result is {-1, -1}.
std::pair<double, double> OwnSilenceMs(const std::string& path) {
  QTemporaryDir dir;
  const QString raw = dir.filePath(QStringLiteral("decoded.raw"));
  GstElement* pipeline = gst_parse_launch(
      QStringLiteral("filesrc location=\"%1\" ! decodebin ! audioconvert ! audioresample ! "
                     "audio/x-raw,format=S16LE,channels=1,rate=%2 ! filesink location=\"%3\"")
          .arg(QString::fromStdString(path))
          .arg(SoundServer::kRate)
          .arg(raw)
          .toUtf8()
          .constData(),
      nullptr);
  if (!pipeline || !PlayToTheEnd(pipeline, 10 * GST_SECOND))
    return {-1, -1};
  gst_object_unref(pipeline);
  QFile file(raw);
  file.open(QIODevice::ReadOnly);
  const std::vector<std::int16_t> samples = Samples(file.readAll());
  // Counts the quiet samples before the first loud one and after the last. A file with no loud
  // sample gives its whole length for both.
  const auto lead = std::find_if(samples.begin(), samples.end(), Loud) - samples.begin();
  const auto tail = std::find_if(samples.rbegin(), samples.rend(), Loud) - samples.rbegin();
  return {double(lead) * 1000 / SoundServer::kRate, double(tail) * 1000 / SoundServer::kRate};
}
