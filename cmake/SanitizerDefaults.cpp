// Linked into every sanitized program. GCC 12's and clang 14's runtimes guess that a dynamic TLS
// block starting 0x...010 into a page carries an old C library's header and read the words before
// it as its bounds; when a block lands there by chance, the leak pass at exit faults. Without the
// __tls_get_addr hook the leak pass reaches those blocks through the thread's own vector instead.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
