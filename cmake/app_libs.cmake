# The scenario runner's command line and JSON output.
find_package(nlohmann_json REQUIRED)
find_package(CLI11 CONFIG QUIET)
target_link_libraries(qv_app PUBLIC nlohmann_json::nlohmann_json)
if(TARGET CLI11::CLI11)
  target_link_libraries(qv_app PUBLIC CLI11::CLI11)
endif()
