#pragma once
// LeakSanitizer names a leak by the library it happened in, which it cannot do for a library that was
// unloaded before the process ends, and SDL unloads the GL driver when its video closes. Keeping every
// library loaded lets lsan.supp name the driver's leaks (and only those). For the tests that open
// windows (this folder's and the look's).

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

inline void keepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* list) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(list)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
