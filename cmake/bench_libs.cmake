# Bullet is measured beside our physics when the configure step finds it.
pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
if(BULLET_FOUND)
  target_link_libraries(qv_bench PRIVATE PkgConfig::BULLET)
  target_compile_definitions(qv_bench PRIVATE QV_HAVE_BULLET=1)
endif()
