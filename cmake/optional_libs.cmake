# Outside libraries behind platform services.
find_package(CURL REQUIRED)
target_link_libraries(qv_platform PUBLIC CURL::libcurl)
# The desktop host activity keeps its small state file as JSON.
find_package(nlohmann_json REQUIRED)
target_link_libraries(qv_platform PRIVATE nlohmann_json::nlohmann_json)
# The device identifier is a salted SHA-256 of the machine id.
find_package(OpenSSL REQUIRED)
target_link_libraries(qv_platform PRIVATE OpenSSL::Crypto)
# The local stand-in of the ad server speaks real HTTP. Debian ships cpp-httplib
# as a compiled library described by pkg-config.
pkg_check_modules(QV_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(qv_platform PRIVATE PkgConfig::QV_HTTPLIB)
