// AddressSanitizer's options for every target, before ASAN_OPTIONS (which
// still wins). It keeps the call stack of every allocation and free for its
// reports, each distinct one for good: past the first two frames those
// stacks run through Qt's code, built without frame pointers, and pick up
// whatever the registers held, so nearly every stack is new and the store
// grows with the run count (2.2 million stacks, 106 MB, after a million runs
// of fuzz_sign_in; 165 MB after two million). Two frames (the allocation and
// its caller) keep it to a few hundred stacks. The quarantine of freed
// memory is the tests' 64 MB instead of 256: a run then stays near 200 MB.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=2:quarantine_size_mb=64";
}
