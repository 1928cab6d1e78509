#pragma once
// A tiny TCP server on 127.0.0.1 for tests of network clients: it accepts one connection at a
// time and hands it to the test's handler on its own thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::test {

class LoopbackServer {
 public:
  // Gets each accepted connection; true keeps it open (closed when the server goes), false closes it.
  using Connection = std::function<bool(int socket, const LoopbackServer& server)>;

  explicit LoopbackServer(Connection connection) : connection_(std::move(connection)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe(stop_) != 0) stop_[0] = stop_[1] = -1;
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    [[maybe_unused]] const ssize_t n = ::write(stop_[1], "x", 1);
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listen_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port><path>"
  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Waits up to `ms` milliseconds for the server to be shut down; whether it is (handlers that
  // take their time check it between steps).
  bool WaitForStop(int ms) const {
    pollfd fd{stop_[0], POLLIN, 0};
    return ::poll(&fd, 1, ms) > 0;
  }

 private:
  void Serve() {
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      ::poll(fds, 2, -1);
      if (fds[1].revents) return;
      const int conn = ::accept(listen_, nullptr, nullptr);
      if (conn < 0) continue;
      if (connection_(conn, *this)) held_.push_back(conn);
      else ::close(conn);
    }
  }

  Connection connection_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace engine::test
