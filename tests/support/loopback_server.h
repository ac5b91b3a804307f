// A small HTTP/1.1 server on 127.0.0.1 for tests, with TLS when given a
// certificate. Each request is answered by the test's handler with a status,
// headers and a body sent in timed pieces, then the connection is closed. Every
// loop is bounded; the server stops with the object.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A listening socket on 127.0.0.1 at a port the system picks; the port in
// *port. The test servers' one way of opening their listener.
inline int ListenOnLoopback(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  listen(fd, 16);
  return fd;
}

struct HttpRequest {
  std::string method, path;
  std::map<std::string, std::string> headers;  // lower-case names
};

struct HttpResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  // Pieces of the body, each sent after its delay in milliseconds; a piece
  // with the delay kHeld waits until the test calls Release on the server.
  std::vector<std::pair<std::string, int>> pieces;
  static constexpr int kHeld = -1;
  // Content-Length: -1 sends the body's length, -2 sends none.
  long contentLength = -1;
  // A body the handler's store keeps, sent from there before the pieces: a
  // large file served again and again is never copied.
  std::shared_ptr<const std::string> shared;

  static HttpResponse Ok(std::string body) {
    HttpResponse r;
    r.pieces.push_back({std::move(body), 0});
    return r;
  }
  static HttpResponse Shared(std::shared_ptr<const std::string> body) {
    HttpResponse r;
    r.shared = std::move(body);
    return r;
  }
  static HttpResponse Status(int status, std::string reason, std::string body = "") {
    HttpResponse r;
    r.status = status;
    r.reason = std::move(reason);
    r.pieces.push_back({std::move(body), 0});
    return r;
  }
};

class LoopbackServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // certificate and key are PEM files; empty for plain HTTP.
  explicit LoopbackServer(Handler handler, const std::string& certificate = "", const std::string& key = "")
      : handler_(std::move(handler)) {
    signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test
    if (!certificate.empty()) {
      ctx_ = SSL_CTX_new(TLS_server_method());
      SSL_CTX_use_certificate_chain_file(ctx_, certificate.c_str());
      SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM);
    }
    listen_ = ListenOnLoopback(&port_);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackServer() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& t : workers_) t.join();
    close(listen_);
    if (ctx_) SSL_CTX_free(ctx_);
  }

  int port() const { return port_; }
  // "http://127.0.0.1:port" (or https with the given host name).
  std::string Base(const std::string& host = "127.0.0.1") const {
    return std::string(ctx_ ? "https" : "http") + "://" + host + ":" + std::to_string(port_);
  }
  int Count(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    return counts_[path];
  }
  // Lets the held pieces go.
  void Release() { released_ = true; }
  std::vector<HttpRequest> Requests() {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
  }

 private:
  struct Connection {
    int fd;
    SSL* ssl;
    bool Send(const std::string& data) {
      size_t off = 0;
      while (off < data.size()) {
        int n = ssl ? SSL_write(ssl, data.data() + off, static_cast<int>(data.size() - off))
                    : static_cast<int>(::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL));
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
      }
      return true;
    }
    int Recv(char* buf, int n) {
      pollfd p{fd, POLLIN, 0};
      if (!ssl || SSL_pending(ssl) == 0) {
        if (poll(&p, 1, 5000) <= 0) return -1;  // a test client never stalls this long
      }
      return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(::recv(fd, buf, static_cast<size_t>(n), 0));
    }
  };

  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    Connection c{fd, nullptr};
    timeval limit{5, 0};  // a test client never stalls this long
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (ctx_) {
      c.ssl = SSL_new(ctx_);
      SSL_set_fd(c.ssl, fd);
      if (SSL_accept(c.ssl) <= 0) {
        SSL_free(c.ssl);
        close(fd);
        return;
      }
    }
    std::string in;
    char buf[4096];
    while (in.find("\r\n\r\n") == std::string::npos && in.size() < 65536) {
      int n = c.Recv(buf, sizeof buf);
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    if (in.find("\r\n\r\n") != std::string::npos) Answer(c, Parse(in));
    if (c.ssl) {
      SSL_shutdown(c.ssl);
      SSL_free(c.ssl);
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }

  static HttpRequest Parse(const std::string& in) {
    HttpRequest r;
    size_t end = in.find("\r\n");
    std::string first = in.substr(0, end);
    size_t a = first.find(' '), b = first.rfind(' ');
    r.method = first.substr(0, a);
    r.path = first.substr(a + 1, b - a - 1);
    size_t pos = end + 2;
    while (pos < in.size()) {
      size_t e = in.find("\r\n", pos);
      if (e == std::string::npos || e == pos) break;
      std::string line = in.substr(pos, e - pos);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        size_t v = line.find_first_not_of(' ', colon + 1);
        r.headers[name] = v == std::string::npos ? "" : line.substr(v);
      }
      pos = e + 2;
    }
    return r;
  }

  void Answer(Connection& c, const HttpRequest& req) {
    {
      std::lock_guard<std::mutex> g(lock_);
      counts_[req.path]++;
      requests_.push_back(req);
    }
    HttpResponse resp = handler_(req);
    size_t length = resp.shared ? resp.shared->size() : 0;
    for (auto& p : resp.pieces) length += p.first.size();
    std::string head = "HTTP/1.1 " + std::to_string(resp.status) + " " + resp.reason + "\r\n";
    for (auto& h : resp.headers) head += h.first + ": " + h.second + "\r\n";
    if (resp.contentLength != -2)
      head += "Content-Length: " + std::to_string(resp.contentLength == -1 ? static_cast<long>(length)
                                                                           : resp.contentLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!c.Send(head)) return;
    if (resp.shared && !resp.shared->empty() && !c.Send(*resp.shared)) return;
    for (auto& p : resp.pieces) {
      for (int waited = 0; (p.second == HttpResponse::kHeld ? !released_ : waited < p.second) && !stop_; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (stop_ || (!p.first.empty() && !c.Send(p.first))) return;
    }
  }

  Handler handler_;
  SSL_CTX* ctx_ = nullptr;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, released_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::map<std::string, int> counts_;
  std::vector<HttpRequest> requests_;
};

// Makes a self-signed certificate for localhost and 127.0.0.1 in folder with
// the openssl tool; answers false when it cannot.
inline bool MakeTestCertificate(const std::string& folder, const std::string& host, std::string* cert,
                                std::string* key) {
  *cert = folder + "/cert.pem";
  *key = folder + "/key.pem";
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + host + " -addext subjectAltName=DNS:" +
                    host + ",IP:127.0.0.1 -keyout '" + *key + "' -out '" + *cert + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace testsupport
