// The HTTP client against a real server on loopback, driven by the frame loop.
#include "platform/services/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/harness.h"
#include "support/loopback_server.h"

namespace {

using qv::FormFields;
using qv::HttpClient;
using qv::HttpOptions;
using qv::HttpRequest;
using qvtest::LoopbackServer;

// Ticks frames (with a little real time between them, for the server's threads)
// until the request has finished or ten seconds have passed. Returns the frames run.
int framesUntilDone(qvtest::Harness& h, const HttpRequest& r) {
  // The deadline uses the steady clock, so a change to the system time can't stretch or cut the
  // wait. It also means a return doesn't prove success: a request still running after ten seconds
  // comes back too, so callers check done() or ok() themselves.
  int frames = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r.done() && std::chrono::steady_clock::now() < until) {
    h.step();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

struct HttpFixture : ::testing::Test {
  // The server outlives the engine, whose client may keep connections open.
  LoopbackServer server;
  // Members are destroyed in reverse order of declaration, so this has to stay below the server
  // for the engine to go first.
  qvtest::Harness h;
  // Points at the client the engine owns. It holds only until the service is set again, which is
  // why useClient assigns it anew.
  HttpClient* client = nullptr;

  // SetUp has already installed a client with default options; a test that needs other limits
  // calls this again before it makes requests.
  void useClient(HttpOptions o = {}) {
    client = &h.engine().set<HttpClient>(std::make_unique<HttpClient>(std::move(o)));
  }
  void SetUp() override { useClient(); }
};

TEST(FormUrlEncode, EncodesEveryReservedByteAndKeepsOrder) {
  EXPECT_EQ(qv::formUrlEncode({}), "");
  // An empty value keeps its "=", so the server still sees the field.
  EXPECT_EQ(qv::formUrlEncode({{"id", ""}, {"AppId", "7654"}}), "id=&AppId=7654");
  // A space turns into "+", so a real plus has to be escaped: "1+1%" becomes "1%2B1%25".
  EXPECT_EQ(qv::formUrlEncode({{"a b", "x&y=z"}, {"n", "1+1%"}}), "a+b=x%26y%3Dz&n=1%2B1%25");
  // Text is escaped byte by byte in UTF-8, so one letter can give several escapes: "ü" is the two
  // bytes C3 BC. The tilde is escaped as well, though plain URL encoding leaves it alone.
  EXPECT_EQ(qv::formUrlEncode({{"model", "Zürich/π ~"}}), "model=Z%C3%BCrich%2F%CF%80+%7E");
  EXPECT_EQ(qv::formUrlEncode({{"ok", "AZaz09-._*"}}), "ok=AZaz09-._*");
}

TEST_F(HttpFixture, PostSendsTheFormFieldsInOrderAndReturnsTheReply) {
  server.post("/sdk/banner.aspx",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("3#6", "text/plain"); });
  server.start();
  // The values carry a space, an ampersand, an equals sign and nothing at all. Joined without
  // escaping, "Linux 6.1 & co" would split into two fields at the server.
  const FormFields fields{
      {"id", "ab 12"},   {"AppId", "7654"},       {"appver", ""},         {"osver", "Linux 6.1 & co"},
      {"model", "PC=1"}, {"appname", "Quorvane"}, {"language", "English"}};
  HttpRequest r = client->postForm(server.base() + "/sdk/banner.aspx", fields);
  EXPECT_FALSE(r.done()) << "nothing moves before the frame loop polls";
  framesUntilDone(h, r);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.text(), "3#6");
  EXPECT_EQ(r.error(), "");
  EXPECT_EQ(r.status(), 200);

  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  // The raw body is checked against the client's own encoder, then the fields as the server
  // decoded them, so a mistake the encoder makes consistently would still show in the second
  // check.
  EXPECT_EQ(seen[0].body, qv::formUrlEncode(fields));
  EXPECT_EQ(seen[0].form, fields);

  ASSERT_EQ(client->log().size(), 1u);
  EXPECT_EQ(client->log()[0].method, "POST");
  // The log keeps the fields as they were passed in, before encoding.
  EXPECT_EQ(client->log()[0].fields, fields);
}

TEST_F(HttpFixture, GetReturnsTheReplyAndSeveralRequestsRunSideBySide) {
  server.get("/android/jsads1.aspx",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("probe", "text/plain"); });
  server.post("/sdk/inter.aspx",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("3~1", "text/plain"); });
  server.start();
  HttpRequest probe = client->get(server.base() + "/android/jsads1.aspx");
  HttpRequest inter = client->postForm(server.base() + "/sdk/inter.aspx", {{"id", "x"}});
  // Both requests count as in flight as soon as they are made, before a single frame has run.
  EXPECT_EQ(client->inFlight(), 2u);
  framesUntilDone(h, probe);
  // The second request may have finished during the first wait; this then returns 0 without
  // running a frame.
  framesUntilDone(h, inter);
  EXPECT_TRUE(probe.ok()) << probe.error();
  EXPECT_EQ(probe.text(), "probe");
  EXPECT_EQ(inter.text(), "3~1");
  EXPECT_EQ(client->inFlight(), 0u);
  // The two requests may reach the server in either order, so the GET is looked for in both
  // places.
  EXPECT_EQ(server.seen().at(0).method == "GET" ? server.seen().at(0).path : server.seen().at(1).path,
            "/android/jsads1.aspx");
}

// Every way a server can misbehave ends as a finished request with an error text
// (or an empty reply), while the frames keep coming.
struct Misbehaviour {
  // Serves as the path to request and, with dashes replaced, as the test's name. "refused" has no
  // handler, as its URL is swapped for one with no server behind it.
  const char* name;
  bool ok;
  // When ok is false, an empty string here leaves the error text unchecked.
  const char* errorHas;  // part of the error text; "" for no error
  // A null pointer skips the check, while "" demands an empty reply.
  const char* text;      // the reply text, when it is checked
};

class HttpMisbehaviour : public HttpFixture, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(HttpMisbehaviour, EndsAsAFinishedRequestWithoutHoldingAFrame) {
  HttpOptions o;
  o.connectTimeoutMs = 2000;
  // Far below the ten seconds framesUntilDone allows, so a stuck request is ended by the client's
  // limit and not by the helper giving up.
  o.totalTimeoutMs = 600;
  useClient(o);
  // One block is 65536 bytes, exactly the limit named in the expected error, so the second block
  // already goes over it. The full reply would take 160 blocks.
  const std::string bigBlock(64 * 1024, '7');
  server.get("/500", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  server.get("/garbage", [](const httplib::Request&, httplib::Response& res) {
    // The length is given because the first byte is NUL; without it the string would end up empty.
    res.set_content(std::string("\x00\xff#~\x01garbage", 12), "application/octet-stream");
  });
  server.get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
  server.get("/never", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
      // The connection is made and part of the body arrives, so the connect timeout can't end this
      // case; the total timeout must.
      sink.write("3#", 2);
      server.holdUntilStopped();
      return false;
    });
  });
  server.get("/dropped", [](const httplib::Request&, httplib::Response& res) {
    // Promises 1000 bytes and delivers 4.
    res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("3#6#", 4);
      return false;  // the connection is closed with most of the body missing
    });
  });
  server.get("/huge", [](const httplib::Request&, httplib::Response& res) {
    // The size is announced in the headers here, whereas the chunked variant below gives none, so
    // there the client has to count what arrives.
    res.set_content(std::string(10 * 1024 * 1024, '3'), "text/plain");
  });
  server.get("/huge-chunked", [bigBlock](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [bigBlock](size_t offset, httplib::DataSink& sink) {
      if (offset >= 10u * 1024 * 1024) {
        sink.done();
        return true;
      }
      return sink.write(bigBlock.data(), bigBlock.size());
    });
  });
  server.start();

  const Misbehaviour& m = GetParam();
  std::string url = server.base() + "/" + m.name;
  if (std::string(m.name) == "refused") url = "http://127.0.0.1:" + std::to_string(qvtest::unusedLoopbackPort()) + "/";
  HttpRequest r = client->get(url);
  // Read after the request is made, so the difference counts just the frames run while waiting.
  const long long before = h.engine().frame();
  const int frames = framesUntilDone(h, r);
  ASSERT_TRUE(r.done()) << "still running after " << frames << " frames";
  EXPECT_EQ(h.engine().frame() - before, frames) << "every poll returned to the frame loop";
  EXPECT_EQ(r.ok(), m.ok) << r.error();
  if (*m.errorHas) {
    EXPECT_NE(r.error().find(m.errorHas), std::string::npos) << r.error();
  } else if (m.ok) {
    EXPECT_EQ(r.error(), "");
  }
  if (m.text) {
    EXPECT_EQ(r.text(), m.text);
  }
  // Holds for failed requests too, such as the 500 reply, which keeps its text.
  EXPECT_LE(r.text().size(), client->options().maxReplyBytes);
}

INSTANTIATE_TEST_SUITE_P(Server, HttpMisbehaviour,
                         ::testing::Values(Misbehaviour{"500", false, "HTTP 500", "oops"},
                                           Misbehaviour{"garbage", true, "", nullptr},
                                           Misbehaviour{"empty", true, "", ""},
                                           Misbehaviour{"never", false, "timed out", nullptr},
                                           Misbehaviour{"dropped", false, "", nullptr},
                                           Misbehaviour{"huge", false, "reply larger than 65536 bytes", ""},
                                           Misbehaviour{"huge-chunked", false, "reply larger than 65536 bytes", ""},
                                           Misbehaviour{"refused", false, "", nullptr}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest doesn't accept dashes in test names, so "huge-chunked"
                           // becomes "huge_chunked".
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(HttpMisbehaviourErrors, FailuresWithoutAFixedTextStillSayWhy) {
  // "dropped" and "refused" above check only that the request failed; their texts
  // come from libcurl. They must not be empty, or a caller could not tell them apart.
  qvtest::Harness h;
  auto& client = h.engine().set<HttpClient>(std::make_unique<HttpClient>());
  const std::string url = "http://127.0.0.1:" + std::to_string(qvtest::unusedLoopbackPort()) + "/";
  HttpRequest r = client.get(url);
  framesUntilDone(h, r);
  ASSERT_TRUE(r.done());
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.error().empty());
}

TEST(HttpClientTls, CertificatesAreVerifiedForPeerAndHost) {
  qvtest::TempDir dir;
  struct Case {
    const char* altName;
    bool trusted;
    bool ok;
    const char* errorHas;
  };
  // The first two cases each break one thing: a matching address on an untrusted certificate, then
  // a trusted certificate for another host. The third gets both right and must succeed.
  for (const Case& c : {Case{"IP:127.0.0.1", false, false, "certificate"},
                        Case{"DNS:elsewhere.test", true, false, "127.0.0.1"}, Case{"IP:127.0.0.1", true, true, ""}}) {
    SCOPED_TRACE(std::string(c.altName) + (c.trusted ? " trusted" : " untrusted"));
    const auto cert = qvtest::TestCertificate::selfSigned(c.altName);
    // Declared before the harness so that, as in the fixture, the server outlives the engine.
    LoopbackServer server(cert);
    qvtest::Harness h;
    server.get("/sdk/reward.aspx",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("3", "text/plain"); });
    server.start();
    HttpOptions o;
    if (c.trusted) {
      // A self-signed certificate is its own issuer, so it can stand as the whole bundle.
      o.caBundle = (dir.path() / "ca.pem").string();
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the client is created.
      std::ofstream(o.caBundle) << cert.certPem;
    }
    auto& client = h.engine().set<HttpClient>(std::make_unique<HttpClient>(o));
    HttpRequest r = client.get(server.base() + "/sdk/reward.aspx");
    framesUntilDone(h, r);
    ASSERT_TRUE(r.done());
    EXPECT_EQ(r.ok(), c.ok) << r.error();
    if (c.ok) {
      EXPECT_EQ(r.text(), "3");
    }
    if (*c.errorHas) {
      EXPECT_NE(r.error().find(c.errorHas), std::string::npos) << r.error();
    }
    EXPECT_EQ(server.seen().size(), c.ok ? 1u : 0u) << "nothing reaches a server the client does not trust";
  }
}

TEST_F(HttpFixture, OnlyWebAddressesAreFetched) {
  qvtest::TempDir dir;
  // The file exists and can be read, so a client that followed file addresses would return "3#6"
  // and fail the checks below.
  std::ofstream(dir.path() / "secret.txt") << "3#6";
  HttpRequest r = client->get("file://" + (dir.path() / "secret.txt").string());
  framesUntilDone(h, r);
  ASSERT_TRUE(r.done());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.text(), "");
}

TEST_F(HttpFixture, ARequestWhoseHandleWasDroppedStillFinishesAndShutdownEndsTheRest) {
  server.get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
  server.get("/stall", [this](const httplib::Request&, httplib::Response&) { server.holdUntilStopped(); });
  server.start();
  client->get(server.base() + "/fast");  // handle dropped at once
  HttpRequest watch = client->get(server.base() + "/fast");
  HttpRequest stalled = client->get(server.base() + "/stall");
  framesUntilDone(h, watch);
  // The watched request finishing says nothing about the dropped one, which has no handle to ask.
  // The in-flight count is watched instead, for at most 200 more frames.
  for (int i = 0; i < 200 && client->inFlight() > 1; ++i) {
    h.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(client->inFlight(), 1u) << "only the stalled request is left";
  EXPECT_FALSE(stalled.done());
  h.engine().set<HttpClient>(std::make_unique<HttpClient>());  // the old client goes away
  // No frame runs after the replacement, so it is the old client's end that finishes the request.
  // The handle stays readable after that client is gone, but the fixture's client pointer must not
  // be used from here on.
  EXPECT_TRUE(stalled.done());
  EXPECT_NE(stalled.error().find("cancelled"), std::string::npos);
}

}  // namespace
