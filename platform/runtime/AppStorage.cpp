/*
 * Resolves where the app keeps its data and moves whole files in and out with POSIX calls. A
 * folder override, held in one function-local static, wins over the environment for the paths that
 * directory() and file() build afterwards. Writing keeps a fixed order: temporary file, fsync,
 * close, rename, then a sync of the folder. A failure once the temporary file is open removes it
 * and leaves the target alone. The registration at the end gives GlobalState a callback that
 * clears the override.
 */
#include "platform/runtime/AppStorage.hpp"
#include "platform/base/GlobalState.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

namespace {

// Built on the first call, so it exists even when static initialisation elsewhere asks for it.
// Empty means no override.
std::filesystem::path& overrideFolder() {
    static std::filesystem::path folder;
    return folder;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped: 10 bytes
// taken as 6 and then 4 need two rounds. On false, errno still holds the reason for the caller.
bool writeAllTo(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path AppStorage::directory() {
    if (!overrideFolder().empty()) return overrideFolder();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "dinobots";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dinobots";
    return std::filesystem::current_path() / ".dinobots";
}

void AppStorage::setDirectory(std::filesystem::path folder) {
    overrideFolder() = std::move(folder);
}

std::filesystem::path AppStorage::file(std::string_view name) {
    std::filesystem::path relative(name);
    if (name.empty() || relative.has_root_path() || relative.has_root_name()) return {};
    for (const auto& part : relative) {
        // Compares whole path parts, so "a..b" passes while "a/../b" is refused.
        if (part == "..") return {};
    }
    return directory() / relative.relative_path();
}

bool AppStorage::writeAtomically(const std::filesystem::path& target, std::string_view bytes,
                                 std::error_code* why) {
    std::error_code ec;
    auto fail = [&](std::error_code reason) {
        if (why) *why = reason;
        return false;
    };
    auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    if (target.empty() || !target.has_filename())
        return fail(std::make_error_code(std::errc::invalid_argument));
    std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail(ec);
    }

    // A unique name per write, so two writes of one file never share a temporary file.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(lastError());
    std::error_code reason;
    bool ok = writeAllTo(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) reason = lastError();
    // The close runs even after a failed write, so the descriptor is not leaked. Its error counts
    // only when nothing failed earlier, which keeps the first reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = lastError();
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = lastError();
    }
    if (!ok) {
        std::filesystem::remove(temporary, ec);
        return fail(reason);
    }
    // Make the rename itself durable where the folder can be opened.
    if (!folder.empty()) {
        int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    return true;
}

bool AppStorage::readAll(const std::filesystem::path& source, std::string& bytes) {
    if (source.empty()) return false;
    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Cleared only once the open has succeeded: a missing file leaves the caller's string as it
    // was, but a later read error leaves the part read so far.
    bytes.clear();
    char buffer[16384];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

namespace {
// Back in the folder of the user.
const GlobalState::Registration STORAGE_STATE{"AppStorage", GlobalState::Layer::SLOTS,
                                              [] { overrideFolder().clear(); }};
}  // namespace

}  // namespace platform
