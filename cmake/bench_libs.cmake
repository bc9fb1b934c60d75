# Bullet is measured beside our physics.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(qv_bench PRIVATE PkgConfig::BULLET)
