# Reference implementations and servers used by tests only.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(qv_tests PRIVATE PkgConfig::BULLET)
# The ad tests run a real HTTP(S) server on loopback. Debian ships cpp-httplib as a
# compiled library described by pkg-config, not as a CMake package.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
target_link_libraries(qv_tests PRIVATE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
