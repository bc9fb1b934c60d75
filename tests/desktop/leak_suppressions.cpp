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

// The sanitizer runtime of GCC 12 records the thread-local blocks of libraries
// loaded at run time (the GL driver) for the leak check to scan, and takes any
// block that starts 16 bytes into a page to carry the header old glibc versions
// put before it. glibc 2.36 has no such header, so such a block is recorded as
// a bogus range and the check dies scanning it at exit ("Tracer caught signal
// 11") after every test in the process passed; which run it hits depends only on
// where the block lands. Our own thread-locals are in the program's static TLS,
// which is still scanned. Options given in ASAN_OPTIONS come after these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
