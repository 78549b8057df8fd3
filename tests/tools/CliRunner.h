#pragma once

// Runs the built kvadrel-cli as a user's script would, and gives scratch
// folders to the tests that do.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct CliRun {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// The text in single quotes, safe for the shell whatever it holds.
inline std::string shellQuoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// kvadrel-cli with the arguments; standard output and error are caught in
// files of the folder `scratch`. It runs in workingFolder when one is given.
inline CliRun runKvadrelCli(const std::vector<std::string>& arguments,
                            const std::filesystem::path& scratch,
                            const std::filesystem::path& workingFolder = {}) {
    std::string command = shellQuoted(KVADREL_BIN_DIR "/kvadrel-cli");
    if (!workingFolder.empty())
        command = "cd " + shellQuoted(workingFolder.string()) + " && " + command;
    for (const std::string& argument : arguments)
        command += " " + shellQuoted(argument);
    const std::filesystem::path out = scratch / "stdout.txt";
    const std::filesystem::path err = scratch / "stderr.txt";
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    CliRun result;
    if (raw != -1 && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    std::ifstream outFile(out, std::ios::binary);
    result.out.assign(std::istreambuf_iterator<char>(outFile), {});
    std::ifstream errFile(err, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(errFile), {});
    return result;
}

// Bytes as the whole content of a file, and a file's bytes.
inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A folder of its own for the running test, made on creation and removed
// with everything in it on destruction.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 (prefix + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
