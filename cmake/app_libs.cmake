# The scenario runner's command line and JSON output.
find_package(nlohmann_json REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
target_link_libraries(qv_app PUBLIC nlohmann_json::nlohmann_json CLI11::CLI11)
