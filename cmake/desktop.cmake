# The desktop front end: SDL2 window, events, game controllers and sensors,
# SDL2_mixer sound, OpenGL drawing, stb_truetype text and stb_image_write PNGs, and
# Vantor Ads' test-mode ads shown in the window.
# May use: platform ads/sdk (scripts/layers.txt).
pkg_check_modules(QV_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(QV_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(QV_STB REQUIRED IMPORTED_TARGET stb)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)

qv_folder_sources(DESKTOP_SRCS desktop)
add_library(qv_desktop STATIC ${DESKTOP_SRCS})
target_link_libraries(qv_desktop PUBLIC qv_platform qv_ads_sdk
                                  PRIVATE PkgConfig::QV_SDL2 PkgConfig::QV_SDL2_MIXER PkgConfig::QV_STB OpenGL::GL)
# Tests open the window and the mixer themselves.
target_link_libraries(qv_desktop INTERFACE PkgConfig::QV_SDL2 PkgConfig::QV_STB)
