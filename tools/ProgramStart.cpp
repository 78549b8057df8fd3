/*
 * Collects the command-line words as UTF-8 and switches the output streams to binary mode, with
 * the special handling compiled on Windows only.
 */
#include "ProgramStart.h"

#ifdef _WIN32
#include <QString>

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>
#endif

std::vector<std::string> programArguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    // A null result means the split failed; the function then falls back to argv below.
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> words;
        for (int i = 0; i < count; ++i)
            words.push_back(QString::fromWCharArray(wide[i]).toStdString());
        // The array is one block owned by the caller, freed once its words have been copied.
        LocalFree(wide);
        return words;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

void writeOutputAsBytes() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}
