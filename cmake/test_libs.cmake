# Reference implementations and servers used by tests only. Bullet checks our
# physics; without it the cross-check is left out of the test program.
pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
if(BULLET_FOUND)
  target_link_libraries(qv_tests PRIVATE PkgConfig::BULLET)
  target_compile_definitions(qv_tests PRIVATE QV_HAVE_BULLET=1)
else()
  message(STATUS "Bullet not found: the physics cross-check is not built")
endif()
# The ad tests run a real HTTP(S) server on loopback, with the cpp-httplib that the ad
# server stand-in already uses (found in the root CMakeLists.txt).
find_package(OpenSSL REQUIRED)
target_link_libraries(qv_tests PRIVATE PkgConfig::QV_HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
