# Outside libraries behind platform services.
find_package(CURL REQUIRED)
target_link_libraries(qv_platform PUBLIC CURL::libcurl)
