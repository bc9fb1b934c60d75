// Cost of one frame's HTTP poll while the ad engine's requests are in flight: the
// frame loop pays it every frame until the server answers, so it must stay far
// below a frame (well under 1 ms).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/services/http_client.h"

namespace {

// A loopback port that takes connections into its backlog and never answers, so
// the requests stay in flight for the whole measurement.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 64);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void BM_HttpPollWithRequestsInFlight(benchmark::State& state) {
  SilentListener server;
  qv::HttpClient client;
  std::vector<qv::HttpRequest> requests;
  const qv::FormFields form{{"id", "0123456789abcdef"}, {"AppId", "7654"}, {"appver", "0.1.0"},
                            {"osver", "Linux 6.1"},     {"model", "PC"},   {"appname", "Quorvane"},
                            {"language", "English"}};
  for (int i = 0; i < state.range(0); ++i)
    requests.push_back(client.postForm(server.base() + "/sdk/banner.aspx", form));
  for (int i = 0; i < 20; ++i) client.poll();  // connected and sent: from here on each poll only looks
  for (auto _ : state) client.poll();
  state.counters["inFlight"] = static_cast<double>(client.inFlight());
}
BENCHMARK(BM_HttpPollWithRequestsInFlight)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
