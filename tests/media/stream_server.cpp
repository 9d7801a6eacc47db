#include "stream_server.h"

#include "fixture_files.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Sound bytes between two ICY metadata blocks: about half a second of the
// fixture MP3.
constexpr std::size_t kMetaInterval = 1024;
// Blocks between two titles.
constexpr std::size_t kBlocksPerTitle = 4;

bool SendAll(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t wrote = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0)
      return false;
    sent += std::size_t(wrote);
  }
  return true;
}

// A metadata block: its length in 16-byte units, then the text padded.
std::string MetadataBlock(const std::string& title) {
  if (title.empty())
    return std::string(1, '\0');
  std::string text = "StreamTitle='" + title + "';";
  text.resize((text.size() + 15) / 16 * 16, '\0');
  return char(text.size() / 16) + text;
}

int Listener(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("the test's HTTP server found no port");
  port = ntohs(address.sin_port);
  return listener;
}

} // namespace

StreamServer::StreamServer(Sends sends, std::vector<std::string> titles)
    : sends_(sends), titles_(std::move(titles)) {
  std::ifstream file(FixtureFile(MediaFormat::Mp3).path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  sound_ = bytes.str();
  listener_ = Listener(port_);
  if (listen(listener_, 4) != 0)
    throw std::runtime_error("the test's HTTP server cannot listen");
  thread_ = std::thread([this] { Serve(); });
}

StreamServer::~StreamServer() {
  stopping_ = true;
  // Wakes the accept and every send or wait on a connection.
  shutdown(listener_, SHUT_RDWR);
  {
    const std::lock_guard lock(mutex_);
    for (const int client : clients_)
      shutdown(client, SHUT_RDWR);
  }
  thread_.join();
  for (const int client : clients_)
    close(client);
  close(listener_);
}

std::string StreamServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/radio";
}

void StreamServer::Serve() {
  while (!stopping_) {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0)
      return;
    {
      const std::lock_guard lock(mutex_);
      clients_.push_back(client);
      if (stopping_)
        return;
    }
    // A stream sent once is over: a listener that asks again hears nothing.
    if (sends_ != Sends::Once || answered_++ == 0)
      Answer(client);
    else
      shutdown(client, SHUT_RDWR);
  }
}

void StreamServer::Answer(int client) {
  if (sends_ == Sends::Nothing)
    return;
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0)
      return;
    request.append(buffer, std::size_t(got));
  }
  if (sends_ == Sends::ByteASecond) {
    Dribble(client, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + sound_, 1,
            std::chrono::seconds(1));
    return;
  }
  if (sends_ == Sends::EndlessHeader) {
    std::string header = "HTTP/1.0 200 OK\r\n";
    for (int i = 0; header.size() < 64 * 1024 * 1024; ++i)
      header += "X-Padding-" + std::to_string(i) + ": " + std::string(1000, 'a') + "\r\n";
    Dribble(client, header, 64 * 1024, std::chrono::milliseconds(10));
    return;
  }
  // Without a length: a stream goes on until it breaks off.
  if (!SendAll(client, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Test Radio\r\n"
                       "icy-metaint: " +
                           std::to_string(kMetaInterval) + "\r\n\r\n"))
    return;
  std::size_t offset = 0;
  std::size_t blocks = 0;
  std::string lastTitle;
  while (!stopping_) {
    std::string chunk;
    while (chunk.size() < kMetaInterval) {
      if (offset == sound_.size()) {
        if (sends_ == Sends::Once) {
          SendAll(client, chunk);
          shutdown(client, SHUT_RDWR);
          return;
        }
        offset = 0;
      }
      const std::size_t take = std::min(kMetaInterval - chunk.size(), sound_.size() - offset);
      chunk.append(sound_, offset, take);
      offset += take;
    }
    std::string title;
    if (!titles_.empty())
      title = titles_[std::min(blocks / kBlocksPerTitle, titles_.size() - 1)];
    ++blocks;
    if (!SendAll(client, chunk + MetadataBlock(title == lastTitle ? "" : title)))
      return;
    lastTitle = title;
  }
}

void StreamServer::Dribble(int client, const std::string& bytes, std::size_t piece,
                           std::chrono::milliseconds pause) {
  for (std::size_t offset = 0; offset < bytes.size() && !stopping_; offset += piece) {
    if (!SendAll(client, bytes.substr(offset, piece)))
      return;
    // In short sleeps, so that the server ends soon when it is told to.
    for (auto slept = std::chrono::milliseconds(0); slept < pause && !stopping_;
         slept += std::chrono::milliseconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string RefusedAddress() {
  int port = 0;
  const int listener = Listener(port);
  // Bound but not listening: a connection to it is refused.
  // The socket stays bound for the rest of the process, so that no other
  // server takes its port meanwhile.
  static std::vector<int> kept;
  kept.push_back(listener);
  return "http://127.0.0.1:" + std::to_string(port) + "/radio";
}
