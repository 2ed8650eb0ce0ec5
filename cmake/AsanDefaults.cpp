// Linked into every program of an AddressSanitizer build.
//
// The runtime's __tls_get_addr hook takes a dynamic TLS block that happens to
// start at a particular page offset for an old glibc layout and records a
// garbage range; LeakSanitizer's tracer then crashes on it at exit. Which
// block lands there depends on the environment's size, so the crash follows a
// data folder's name, not the code. Our own thread-locals are static TLS and
// stay scanned.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
