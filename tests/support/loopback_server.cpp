/*
 * Runs an HTTP or HTTPS server inside the test process, with helpers for a throwaway certificate,
 * form bodies and a dead port. The constructor binds the port, handlers are then registered, and
 * start() moves the accept loop to its own thread. Each registered handler is wrapped so that the
 * request is recorded first. The request list and the shutdown flag share one mutex, and the
 * destructor wakes held handlers before it joins the thread.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace qvtest {

namespace {

std::string bioText(BIO* bio) {
  char* data = nullptr;
  // The pointer refers to the BIO's own buffer, which has no terminating zero, so the text is
  // copied by length before the caller frees the BIO.
  long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(n));
}

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape without two hex digits after it is kept literally: "a%2Bb+c" becomes "a+b c", while
// "100%" stays as it is.
std::string formDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

int unusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port in the address is still zero, so bind lets the system choose one, and getsockname
  // writes the choice back into a.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no free loopback port");
  ::close(fd);
  return ntohs(a.sin_port);
}

// Splits at '&' and the first '=' before decoding, so an escaped separator stays inside its field:
// "a=1&b=x%26y&c" gives (a, 1), (b, x&y) and (c, empty). An empty body gives no fields, but a
// trailing '&' adds an empty pair.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  if (body.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    std::size_t amp = body.find('&', start);
    std::string pair = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    std::size_t eq = pair.find('=');
    if (eq == std::string::npos)
      out.emplace_back(formDecode(pair), "");
    else
      out.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

TestCertificate TestCertificate::selfSigned(const std::string& altName) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  check(key != nullptr, "key");
  X509* x = X509_new();
  // The field counts from zero, so 2 means X.509 v3, the version that allows the extensions added
  // below.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Validity starts an hour in the past, so a small clock difference does not make the certificate
  // "not yet valid".
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("quorvane test"), -1, -1,
                             0);
  // Issuer equals subject, and the certificate's own key signs it, which makes it self-signed.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  const std::string san = altName;
  for (auto [nid, value] :
       {std::pair{NID_subject_alt_name, san.c_str()}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above.
  check(X509_sign(x, key, EVP_sha256()) > 0, "signature");
  TestCertificate out;
  BIO* b = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(b, x);
  out.certPem = bioText(b);
  BIO_free(b);
  b = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
  out.keyPem = bioText(b);
  BIO_free(b);
  X509_free(x);
  EVP_PKEY_free(key);
  return out;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  // Short keep-alive, so that a client that keeps its connection open does not
  // hold the server's shutdown.
  server_->set_keep_alive_timeout(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("loopback server: no port");
}

LoopbackServer::LoopbackServer(const TestCertificate& cert) : tls_(true) {
  BIO* b = BIO_new_mem_buf(cert.certPem.data(), static_cast<int>(cert.certPem.size()));
  X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
  BIO_free(b);
  b = BIO_new_mem_buf(cert.keyPem.data(), static_cast<int>(cert.keyPem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
  BIO_free(b);
  check(x && key, "read back");
  server_ = std::make_unique<httplib::SSLServer>(x, key);
  // The server's TLS context holds its own references to both objects, so the local ones are
  // released here.
  X509_free(x);
  EVP_PKEY_free(key);
  // Short keep-alive, so that a client that keeps its connection open does not
  // hold the server's shutdown.
  server_->set_keep_alive_timeout(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("loopback server: no port");
}

// Held handlers must be released before the join, since the listening thread cannot finish while
// one still blocks. Setting the flag under the mutex keeps a handler from missing the wake-up
// between testing the flag and going to sleep.
LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::record(const httplib::Request& req) {
  SeenRequest s{req.method, req.path, req.get_header_value("Content-Type"), req.body, {}};
  // The match is exact: a content type with a charset parameter leaves form empty, though body
  // still holds the text.
  if (s.contentType == "application/x-www-form-urlencoded") s.form = decodeForm(req.body);
  std::lock_guard lock(mutex_);
  seen_.push_back(std::move(s));
}

void LoopbackServer::get(const std::string& path, Handler h) {
  server_->Get(path, [this, h](const httplib::Request& req, httplib::Response& res) {
    // Recording before the handler runs makes the request visible in seen() even while its reply
    // is held back.
    record(req);
    h(req, res);
  });
}

void LoopbackServer::post(const std::string& path, Handler h) {
  server_->Post(path, [this, h](const httplib::Request& req, httplib::Response& res) {
    record(req);
    h(req, res);
  });
}

void LoopbackServer::start() {
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that comes before the accept loop runs would be lost, and the loop
  // would then wait for ever: return only once it is running.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::base() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<SeenRequest> LoopbackServer::seen() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while handler threads keep
  // appending.
  return seen_;
}

void LoopbackServer::holdUntilStopped() {
  std::unique_lock lock(mutex_);
  // Returns at once if shutdown has already begun. While waiting, the mutex is released, so other
  // handlers can still record.
  stopped_.wait(lock, [this] { return stopping_.load(); });
}

}  // namespace qvtest
