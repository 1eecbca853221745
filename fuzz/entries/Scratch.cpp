/*
 * Keeps one folder per process under the system's temporary directory, with the process id in its
 * name so that parallel runs do not overwrite each other's files.
 */
#include "fuzz/entries/Scratch.hpp"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "platform/base/Log.hpp"

namespace fuzz {

std::filesystem::path scratchFolder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("dino-fuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        return dir;
    }();
    return folder;
}

void emptyScratchFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

std::filesystem::path writeScratch(const std::string& name, const std::string& bytes) {
    auto path = scratchFolder() / name;
    // The stream is a temporary, closed at the end of this statement, so the file is written out
    // before its path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

void muteLog() {
    platform::Log::setSink([](const std::string&, const std::string&) {});
}

}  // namespace fuzz
