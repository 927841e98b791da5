/* Preloaded into every process of the hardened test run. It turns dlclose
 * into a no-op, so the libraries that SDL and libGL load at run time (the
 * Mesa driver, libdbus) stay mapped until the process ends. LeakSanitizer
 * runs at exit: with the libraries still mapped, their own globals still
 * reach what they allocated, and anything really leaked keeps a readable
 * stack instead of frames in an unmapped "<unknown module>". */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
