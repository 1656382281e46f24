#pragma once
// Runs the real game binary in control mode and talks to it line by line (end-to-end tests).
#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qmtest {

/// A child process of the game with its standard input and output connected to pipes.
class GameProcess {
public:
    /// Starts `QM_BINARY` with `args`; standard error goes to `stderrPath` ("" = /dev/null).
    explicit GameProcess(const std::vector<std::string>& args, const std::string& stderrPath = "");
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    /// Sends one line and reads one answer line; an empty object when the process ended (or
    /// gave no answer within two minutes).
    nlohmann::json Send(const nlohmann::json& request);
    /// Sends a raw line (may be malformed) and reads the answer line as text.
    std::string SendRaw(const std::string& line);
    /// Closes standard input (end of input) and waits for the exit code.
    int CloseAndWait();
    /// Kills the process with `signal` and reaps it.
    void Kill(int signal);
    /// Waits for the process to exit; returns its exit code (or 128 + signal).
    int Wait();

private:
    std::string ReadLine();
    pid_t m_Pid = -1;
    int m_In = -1;   // our end of the child's stdin
    int m_Out = -1;  // our end of the child's stdout
    std::string m_Buffer;
};

/// A fresh empty folder under the system's temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
};

/// Runs the binary with `args` to completion (no input); returns the exit code and fills the
/// outputs.
int RunToEnd(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr);

/// The path of the game binary under test.
std::string BinaryPath();

/// The board of a `state` answer as 64 digits, column by column (a value above 9 shows as 9).
std::string BoardDigits(const nlohmann::json& state);
/// The first placement (slot, column, row) of a tray shape of a `state` answer on free cells,
/// by the shape's first block; false when none fits.
bool FirstFit(const nlohmann::json& state, int& slot, int& col, int& row);

}  // namespace qmtest
