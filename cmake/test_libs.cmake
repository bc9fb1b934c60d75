# Reference implementations and servers used by tests only.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(httplib CONFIG QUIET)
target_link_libraries(qv_tests PRIVATE PkgConfig::BULLET)
if(TARGET httplib::httplib)
  target_link_libraries(qv_tests PRIVATE httplib::httplib)
endif()
