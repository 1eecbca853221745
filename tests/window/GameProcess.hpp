#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

/// The game executable as a child process: its standard input takes the test's commands, its
/// standard output is read a line at a time, its standard error goes to a file. A child still
/// running when this is destroyed is ended.
class GameProcess {
  public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Runs `program` with `args` in `folder`, with `environment` ("NAME=value") added to the
    /// test's own.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::vector<std::string>& environment, const std::filesystem::path& folder,
               const std::filesystem::path& errors);
    pid_t pid() const { return mPid; }

    void send(const std::string& line);
    /// Closes the child's standard input: a driven game ends there.
    void closeInput();
    /// The next line of its output, or none when none came within `seconds` or it closed.
    std::optional<std::string> readLine(double seconds);
    /// Every line read so far, for the failure messages.
    const std::vector<std::string>& transcript() const { return mTranscript; }
    /// Waits for the child's end; its exit status, or -1 when it did not end in time (it is
    /// killed then).
    int wait(double seconds);

  private:
    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    std::string mBuffer;
    std::vector<std::string> mTranscript;
};

}  // namespace windowtest
