// An ad engine in a scene of its own, configured by a real ad server on loopback,
// with the test-mode AdColony and Facebook SDKs and a stand-in for the Vantor
// Ads wrapper that records what it is asked and lets the test report back.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_engine.h"
#include "ads/sdk/ad_call_log.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/sdk/adcolony_sdk.h"
#include "ads/sdk/facebook_ads_sdk.h"
#include "ads/vantor_ads_link.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "platform/services/player_services.h"
#include "support/harness.h"
#include "support/loopback_server.h"

namespace qvtest {

// What the wrapper is asked; each call also goes to the ad call record, so that
// one ordered record shows all three networks.
class FakeVantorWrapper final : public VantorAds::AdsManagerInterface {
 public:
  bool initialized = false;
  std::vector<std::string> calls;
  void InitializeAds() override { note("InitializeAds"); }
  void ShowBanner(VantorAds::BannerPos pos) override {
    note(pos == VantorAds::BannerPos::Top_Center ? "ShowBanner Top_Center" : "ShowBanner Bottom_Center");
  }
  void HideBanner() override { note("HideBanner"); }
  void LoadInterstitial() override { note("LoadInterstitial"); }
  void ShowInterstitial() override { note("ShowInterstitial"); }
  void LoadRewarded() override { note("LoadRewarded"); }
  void ShowRewarded() override { note("ShowRewarded"); }
  [[nodiscard]] bool isInitializeAds() const override { return initialized; }

 private:
  void note(std::string call) {
    qv::adCallLog().add("vantor", call);
    calls.push_back(std::move(call));
  }
};

struct ServerReply {
  int status = 200;
  std::string body;
};

class AdEngineTest : public ::testing::Test {
 protected:
  // Declared first so that it outlives the engine and its connections.
  LoopbackServer server;
  Harness h;
  FakeVantorWrapper vantor;
  qv::FixedDevice* dev = nullptr;
  qv::LocalPlayerServices* players = nullptr;
  qv::TestAdColonySdk* adcolony = nullptr;
  qv::TestFacebookAdsSdk* fb = nullptr;
  std::vector<std::string> events;

  AdEngineTest() {
    server.post(std::string(qv::kBannerConfigPath), reply(std::string(qv::kBannerConfigPath)));
    server.post(std::string(qv::kInterstitialConfigPath), reply(std::string(qv::kInterstitialConfigPath)));
    server.post(std::string(qv::kRewardedConfigPath), reply(std::string(qv::kRewardedConfigPath)));
    server.get(std::string(qv::kStartupProbePath), reply(std::string(qv::kStartupProbePath)));
    addMisbehaviour();
    server.start();
    EXPECT_TRUE(qv::setAdServerBase(server.base()));

    qv::Engine& e = h.engine();
    dev = &static_cast<qv::FixedDevice&>(e.set<qv::Device>(std::make_unique<qv::FixedDevice>()));
    players =
        &static_cast<qv::LocalPlayerServices&>(e.set<qv::PlayerServices>(std::make_unique<qv::LocalPlayerServices>()));
    adcolony = &static_cast<qv::TestAdColonySdk&>(e.set<qv::AdColonySdk>(std::make_unique<qv::TestAdColonySdk>()));
    fb = &static_cast<qv::TestFacebookAdsSdk&>(e.set<qv::FacebookAdsSdk>(std::make_unique<qv::TestFacebookAdsSdk>()));
    VantorAds::AdsManagerLink::locate = [this] { return &vantor; };

    for (auto [event, name] : {std::pair{&AdEngine::OnLoadingAd, "OnLoadingAd"},
                               {&AdEngine::OnAdLoaded, "OnAdLoaded"},
                               {&AdEngine::OnSorryPrompt, "OnSorryPrompt"},
                               {&AdEngine::OnInterLoadingAd, "OnInterLoadingAd"},
                               {&AdEngine::OnInterAdLoaded, "OnInterAdLoaded"}})
      event->add(this, [this, n = std::string(name)] { events.push_back(n); });

    h.addScene("Ads", [](qv::Engine& eng) { eng.createObject("AdEngine").addComponent<AdEngine>(); });
  }

  // The server's answer for an endpoint from now on.
  void answer(std::string_view path, ServerReply r) {
    std::lock_guard lock(mutex_);
    replies_[std::string(path)] = std::move(r);
  }
  void answerLists(std::string banner, std::string inter, std::string reward) {
    answer(qv::kBannerConfigPath, {200, std::move(banner)});
    answer(qv::kInterstitialConfigPath, {200, std::move(inter)});
    answer(qv::kRewardedConfigPath, {200, std::move(reward)});
  }

  // Loads the scene (the engine is created), then lets `before` change the
  // engine's fields before its first frame (the allow-lists of a wider build).
  AdEngine& boot(const std::function<void(AdEngine&)>& before = {}) {
    h.start("Ads");
    AdEngine* e = AdEngine::_instance.get();
    EXPECT_NE(e, nullptr);
    if (before) before(*e);
    configure();
    return *e;
  }

  // Runs frames until the three configuration requests and the probe have been
  // answered and their routines have run.
  void configure() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    h.step();
    while (std::chrono::steady_clock::now() < until &&
           (server.seen().size() < 4 || h.engine().find<qv::HttpClient>()->inFlight() > 0)) {
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    h.step(2);
  }

  // Lets the SDKs' deferred callbacks arrive.
  void settle(int frames = 4) { h.step(frames); }

  std::vector<std::string> adCalls(std::string_view network) { return qv::adCallLog().lines(network); }
  // The order in which the three networks were first asked for anything.
  std::vector<std::string> firstCalls() {
    std::vector<std::string> out;
    for (const auto& c : qv::adCallLog().calls()) out.push_back(c.network + " " + c.call);
    return out;
  }
  void clearRecords() {
    events.clear();
    vantor.calls.clear();
    qv::adCallLog().clear();
  }

 private:
  // Under /fail/HOW/ every endpoint misbehaves in one way: 500, garbage, empty,
  // never (a reply that never finishes), dropped (the connection), huge (10 MB).
  void addMisbehaviour() {
    server.post("/fail/500/.*", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("3#3~1", "text/plain");
    });
    server.post("/fail/garbage/.*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\xff\x00<html>~~##", 12), "text/html");
    });
    server.post("/fail/empty/.*",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.post("/fail/never/.*", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        sink.write("3#", 2);
        server.holdUntilStopped();
        return false;
      });
    });
    server.post("/fail/dropped/.*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("3#3#", 4);
        return false;
      });
    });
    server.post("/fail/huge/.*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10 * 1024 * 1024, '3'), "text/plain");
    });
  }

  LoopbackServer::Handler reply(std::string path) {
    return [this, path](const httplib::Request&, httplib::Response& res) {
      ServerReply r;
      {
        std::lock_guard lock(mutex_);
        if (auto it = replies_.find(path); it != replies_.end()) r = it->second;
      }
      res.status = r.status;
      res.set_content(r.body, "text/plain");
    };
  }
  std::mutex mutex_;
  std::map<std::string, ServerReply> replies_;
};

}  // namespace qvtest
