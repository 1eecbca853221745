/*
 * Gives a test its own folder and makes it the app storage directory until the object goes.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/runtime/AppStorage.hpp"

namespace test {

/// A fresh folder under the system's temporary folder, used as app storage while it lives.
class TempFolder {
  public:
    TempFolder() {
        // The process id separates parallel runs; the counter separates folders within one
        // process.
        static std::atomic<int> counter{0};
        mPath = std::filesystem::temp_directory_path() /
                ("dino-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears leftovers of an earlier process with the same id.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
        platform::AppStorage::setDirectory(mPath);
    }
    ~TempFolder() {
        // Resets to the default, not to a previous folder, so these objects should not be nested.
        platform::AppStorage::setDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }

  private:
    std::filesystem::path mPath;
};

}  // namespace test
