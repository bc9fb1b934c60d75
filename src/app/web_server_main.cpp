// quorvane-web-server: serves the browser build's folder on loopback with the
// stand-in ad server on the same origin, until interrupted (scripts/web).
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ads/sdk/local_ad_server.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: quorvane-web-server FOLDER [PORT]\n";
    return 2;
  }
  const int port = argc == 3 ? std::atoi(argv[2]) : 8080;
  try {
    qv::LocalAdServer server("127.0.0.1", port, argv[1]);
    std::cout << "Quorvane is served at " << server.base() << "/quorvane.html (Ctrl+C stops it)" << std::endl;
    sigset_t wait;
    sigemptyset(&wait);
    sigaddset(&wait, SIGINT);
    sigaddset(&wait, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &wait, nullptr);
    int got = 0;
    sigwait(&wait, &got);
  } catch (const std::exception& e) {
    std::cerr << "quorvane-web-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
