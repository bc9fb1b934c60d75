// Allocations the system's display, sound and GL libraries keep until the
// process ends are not leaks of ours; the sanitizer build reads this list.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libLLVM\n"
         "leak:libX11.so\n"
         "leak:libSDL2\n"
         "leak:libasound.so\n"
         "leak:libpulse\n";
}
