/*
 * Turns UTF-8 names into paths and open files, by way of wide characters on Windows and with the
 * bytes unchanged elsewhere.
 */
#include "Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <system_error>

std::filesystem::path utf8Path(const std::string& name) {
#ifdef _WIN32
    try {
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    } catch (const std::system_error&) {
        return {};
    }
#else
    return std::filesystem::path(name);
#endif
}

std::FILE* openUtf8File(const std::string& name, const char* mode) {
#ifdef _WIN32
    const std::filesystem::path path = utf8Path(name);
    if (path.empty()) {
        // No open call has run yet, so errno is set by hand to keep the promise callers rely on.
        errno = ENOENT;
        return nullptr;
    }
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}
