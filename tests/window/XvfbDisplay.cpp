/*
 * Runs an Xvfb child process and learns its display number through a pipe. Starting forks, then
 * reads digits until a newline, the end of the pipe or the deadline; the destructor ends and reaps
 * the child still recorded.
 */
#include "window/XvfbDisplay.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace windowtest {

XvfbDisplay::~XvfbDisplay() {
    // Zero or a negative pid would make kill signal a group of processes instead of one child.
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    ::waitpid(mPid, nullptr, 0);
}

bool XvfbDisplay::start(int width, int height, double seconds, std::string& why) {
    // The server writes the display number it took on this pipe once it accepts clients.
    int fds[2];
    // Close-on-exec keeps the read end out of Xvfb; the child clears the flag on the write end
    // alone, which must survive the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = "no pipe for Xvfb";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string displayFd = std::to_string(fds[1]);
    mPid = ::fork();
    if (mPid == 0) {
        ::fcntl(fds[1], F_SETFD, 0);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<const char*> args = {"Xvfb",     "-displayfd",   displayFd.c_str(), "-screen",
                                         "0",        screen.c_str(), "-nolisten",       "tcp",
                                         "-noreset", nullptr};
        ::execvp("Xvfb", const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (mPid < 0) {
        ::close(fds[0]);
        why = "cannot fork for Xvfb";
        return false;
    }
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) {
            why = "Xvfb gave no display number within " + std::to_string(int(seconds)) + " s";
            break;
        }
        char c = 0;
        if (::read(fds[0], &c, 1) != 1) {
            // Closed without a number: Xvfb is missing or refused to start.
            int status = 0;
            ::waitpid(mPid, &status, 0);
            // The child is already reaped, so its pid may be reused and the destructor must not
            // signal it.
            mPid = -1;
            why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                  : "Xvfb did not start";
            break;
        }
        // The bytes 99 and a newline make the name ":99"; digits without a newline leave the name
        // empty, which the return value reports as failure.
        if (c == '\n') {
            mName = ":" + number;
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    return !mName.empty();
}

}  // namespace windowtest
