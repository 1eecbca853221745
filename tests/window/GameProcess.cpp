/*
 * Runs a program as a child with its input and output on pipes and its errors in a file. `start`
 * builds the arguments and environment, forks and keeps the parent's two pipe ends; `send` writes
 * commands, and `readLine` cuts the output into lines through a buffer that outlives the pipe.
 * `wait` reaps the child and drains its output through `readLine` meanwhile, so lines read there
 * go to the transcript and not to a later caller.
 */
#include "window/GameProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace windowtest {

namespace {
// Stops at 0 because `poll` takes a negative time-out as waiting without end. Part milliseconds
// are cut off: 0.9 ms left gives 0.
int millisecondsUntil(std::chrono::steady_clock::time_point end) {
    return int(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
               .count()));
}
}  // namespace

// The order matters: closing the input first lets a child that reads to its end finish by itself,
// and the output stays open until `wait` is done, since `wait` drains it.
GameProcess::~GameProcess() {
    if (mInput >= 0) ::close(mInput);
    if (mPid > 0) wait(5);
    if (mOutput >= 0) ::close(mOutput);
}

bool GameProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment, const std::filesystem::path& folder,
                        const std::filesystem::path& errors) {
    int in[2], out[2];
    // Close-on-exec drops the child's copies of the pipe ends, while the `dup2` copies on 0 and 1
    // survive. Without it the child would hold the write end of its own input and never see that
    // input end.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<std::string> argStore = {program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers look into the strings of `argStore`, which must not grow or change from here
    // to `execve`.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The given variables replace the test's own of the same name.
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name keeps its equals sign, so a given "PATH=x" replaces "PATH=..." but leaves
        // "PATHEXT=..." alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&name](const std::string& given) { return given.rfind(name, 0) == 0; }))
            envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string dir = folder.string(), errorFile = errors.string();

    mPid = ::fork();
    if (mPid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, 2);
        // A bad folder gives exit status 126 and a program that cannot be run 127. `start` has
        // returned true by then, so these show up in `wait`.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    mInput = in[1];
    mOutput = out[0];
    if (mPid < 0) return false;
    // A child that dies must not take the test down with SIGPIPE on the next command.
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

void GameProcess::send(const std::string& line) {
    if (mInput < 0) return;
    const std::string text = line + "\n";
    // A short or failed write closes the input, after which further sends do nothing.
    if (::write(mInput, text.data(), text.size()) != ssize_t(text.size())) closeInput();
}

void GameProcess::closeInput() {
    if (mInput >= 0) ::close(mInput);
    mInput = -1;
}

std::optional<std::string> GameProcess::readLine(double seconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    for (;;) {
        // The buffer is looked at before the pipe, so lines that came in one chunk are handed out
        // one by one, even after the output has closed. A last piece without a newline is not
        // returned.
        auto newline = mBuffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = mBuffer.substr(0, newline);
            mBuffer.erase(0, newline + 1);
            mTranscript.push_back(line);
            return line;
        }
        if (mOutput < 0) return std::nullopt;
        pollfd p{mOutput, POLLIN, 0};
        if (::poll(&p, 1, millisecondsUntil(end)) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(mOutput, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(mOutput);
            mOutput = -1;
            continue;
        }
        mBuffer.append(chunk, std::size_t(n));
    }
}

int GameProcess::wait(double seconds) {
    if (mPid <= 0) return -1;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(mPid, &status, WNOHANG);
        if (done == mPid) break;
        if (millisecondsUntil(end) == 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, &status, 0);
            mPid = -1;
            return -1;
        }
        // The child's output is read meanwhile, or a full pipe would keep it from ending.
        if (mOutput >= 0)
            readLine(0.05);
        else
            ::poll(nullptr, 0, 10);
    }
    mPid = -1;
    // A child ended by a signal gives 128 plus its number, as shells do: SIGTERM, 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace windowtest
