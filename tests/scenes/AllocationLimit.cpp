// Under AddressSanitizer, one allocation above 256 MB fails the run: the
// expansion limits must stop hostile scenes long before that. Options set in
// ASAN_OPTIONS still apply on top of this.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "max_allocation_size_mb=256";
}
