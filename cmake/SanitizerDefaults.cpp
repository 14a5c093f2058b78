// Default options of the address sanitizer's runtime, built into every sanitized executable.
//
// intercept_tls_get_addr=0: the runtime of GCC 12 (libasan 8) records each dynamically loaded
// library's thread-local block by intercepting __tls_get_addr, and when glibc's block happens to
// start 16 bytes past a page boundary it takes the 16 bytes before it for a header of glibc 2.19
// giving the block's place and size. Under glibc 2.36 those bytes are the allocator's own chunk
// header, so now and then (about one run in a hundred that opens the GL driver, whose libraries
// carry such blocks) the leak check at exit scans a made-up range from a low address and its
// tracer dies of SIGSEGV ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal
// error"). Without the interception the blocks are still scanned: they are heap blocks reached
// from the thread's block vector, which the scan of the thread's own storage finds.
// Options given in ASAN_OPTIONS still take precedence.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
