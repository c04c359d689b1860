// Hands lsan.supp to LeakSanitizer from inside the program, so that ctest, scripts and CI need no
// LSAN_OPTIONS. Without the sanitizer nothing calls this.
extern "C" const char* __lsan_default_suppressions() {
    return
#include "LsanSuppressions.inc"
        ;
}
