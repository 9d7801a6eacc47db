#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

// A sound server of the test's own with a null sink, played to through
// PULSE_SERVER and recorded in real time from the sink's monitor: a stall in
// the stream is heard as silence there, as it would be from a speaker.
class SoundServer {
public:
  static constexpr int kRate = 48000;

  SoundServer();
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Empty when the server runs; else why it could not start.
  const QString& Problem() const { return problem_; }
  // The value of PULSE_SERVER that reaches it.
  QByteArray Address() const;
  // Kills the server, as a crash would, and starts it again at the same
  // address; Start is true once it answers.
  void Kill();
  bool Start();

  // Returns once the monitor delivers: what plays from then on is heard as
  // soon as the sink's period allows.
  void StartRecording();
  // Returns true once the recording has heard sound and then quietMs of
  // silence after it (the sink has played out what it held), false when
  // boundMs pass first.
  bool WaitForQuietAfterSound(int quietMs, int boundMs);
  // Mono 16-bit samples at kRate, from StartRecording on.
  std::vector<std::int16_t> StopRecording();

private:
  QProcessEnvironment environment_;
  QTemporaryDir dir_;
  QProcess daemon_;
  QProcess recorder_;
  QByteArray recorded_;
  QString problem_;
};

// Above dither and rounding, far below a test tone's level.
constexpr int kLoud = 64;

// The longest run of silence between the first and the last loud sample, in
// ms at the server's rate; -1 when nothing was loud.
double LongestSilenceMs(const std::vector<std::int16_t>& samples);
// The silence that a media file holds itself at its start and at its end, in
// ms, from its decoded sound.
std::pair<double, double> OwnSilenceMs(const std::string& path);
