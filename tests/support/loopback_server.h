// A real HTTP (or HTTPS) server on 127.0.0.1 inside the test program, for the
// HTTP client and the ad engine. Handlers run on the server's own threads; what
// they record is read back under a lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace qvtest {

// One request as the server saw it.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
  // Form fields in the order they stood in the body, decoded.
  std::vector<std::pair<std::string, std::string>> form;
};

// A self-signed certificate and its key, PEM-encoded. altName is the subject
// alternative name as OpenSSL writes it ("IP:127.0.0.1", "DNS:example.test").
struct TestCertificate {
  std::string certPem;
  std::string keyPem;
  static TestCertificate selfSigned(const std::string& altName);
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Plain HTTP.
  LoopbackServer();
  // HTTPS with the given certificate.
  explicit LoopbackServer(const TestCertificate& cert);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Must be called before the first request reaches the path.
  void get(const std::string& path, Handler h);
  void post(const std::string& path, Handler h);
  // Starts serving (the port is bound at construction).
  void start();

  [[nodiscard]] int port() const noexcept { return port_; }
  // "http://127.0.0.1:PORT" (or https).
  [[nodiscard]] std::string base() const;
  [[nodiscard]] std::vector<SeenRequest> seen() const;

  // For handlers that hold a reply back: true once the server is shutting down.
  [[nodiscard]] bool stopping() const noexcept { return stopping_; }
  // Blocks the calling handler thread until the server stops.
  void holdUntilStopped();

 private:
  void record(const httplib::Request& req);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<SeenRequest> seen_;
};

// A loopback port on which nothing listens (bound, then released).
int unusedLoopbackPort();

// Standard form decoding of one x-www-form-urlencoded body, keeping the order.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body);

}  // namespace qvtest
