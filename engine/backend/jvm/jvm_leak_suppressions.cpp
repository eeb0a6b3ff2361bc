// Compiled into every program that embeds a Java VM (the engine_jvm target).
// LeakSanitizer cannot see memory that the VM keeps reachable only from the
// Java heap or its own mappings, so it would report the VM's allocations as
// leaks; these entries skip the VM's own allocator and its jar reader. Leaks
// of ours, even in a native method a Java thread runs, are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\n"
           "leak:os::strdup\n"
           "leak:Java_java_util_zip_Inflater_init\n"
           "leak:inflateInit2_\n";
}
