#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on this machine, in a thread of its own, that sends the
// fixture MP3 the way a radio station sends its stream: with ICY titles
// between the sound, once or over and over until the listener goes; or one
// that takes the connection and never answers, answers a byte a second, or
// sends a header that never ends.
class StreamServer {
public:
  enum class Sends { Forever, Once, Nothing, ByteASecond, EndlessHeader };

  // titles: each sent in turn, a few seconds of sound apart.
  explicit StreamServer(Sends sends, std::vector<std::string> titles = {});
  ~StreamServer();
  StreamServer(const StreamServer&) = delete;
  StreamServer& operator=(const StreamServer&) = delete;

  std::string Address() const;

private:
  void Serve();
  void Answer(int client);
  // Sends the bytes in pieces, a pause between them, until the listener goes.
  void Dribble(int client, const std::string& bytes, std::size_t piece,
               std::chrono::milliseconds pause);

  Sends sends_;
  std::vector<std::string> titles_;
  std::string sound_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<int> clients_;
  int answered_ = 0;
  std::thread thread_;
};

// An address on this machine where nothing listens.
std::string RefusedAddress();
