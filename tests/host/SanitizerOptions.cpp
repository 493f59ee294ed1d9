// The leak pass at exit faults walking the dynamic TLS that Mesa's modules leave behind (a
// sanitizer limit with this C library, seen under parallel load), so these GL tests run
// without it; AddressSanitizer's other checks stay on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
