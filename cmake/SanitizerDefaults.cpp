// Built into every program of the sanitizer build; a caller's ASAN_OPTIONS still wins.
//
// __tls_get_addr is left alone: when AddressSanitizer intercepts it, the leak check at
// exit now and then scans a thread-local range, left by the GL driver's threads, whose
// start is a few kilobytes above zero, and crashes ("Tracer caught signal 11"), failing
// a program that did nothing wrong. Leaks are still reported without it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
