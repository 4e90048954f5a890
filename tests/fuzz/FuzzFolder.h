#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::fuzz {

// A private folder for the files one fuzzing process writes, on a memory file system where
// there is one (flushes to the disk cost nothing there), removed when the process ends.
class FuzzFolder {
public:
    FuzzFolder()
    {
        std::error_code error;
        std::string base = std::filesystem::is_directory("/dev/shm", error)
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/quorvel-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    FuzzFolder(const FuzzFolder &) = delete;
    FuzzFolder &operator=(const FuzzFolder &) = delete;

    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

    // Puts the bytes into the file as they are, without going through the code under test.
    void put(std::string_view name, std::string_view bytes) const
    {
        std::FILE *out = std::fopen(file(name).c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
            std::fclose(out) != 0) {
            std::perror("writing a fuzz input");
            std::abort();
        }
    }

private:
    std::string m_path;
};

// Stops the run with a message libFuzzer records next to the input that broke the rule.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace quorvel::fuzz
