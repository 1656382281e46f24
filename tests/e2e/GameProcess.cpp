/*
 * Runs the game binary as a child process and reads its answers for the tests. GameProcess keeps a
 * conversation open over two pipes, one line out and one line back, while RunToEnd gives no input
 * and collects the output from files once the child has ended. Both start the child through Spawn
 * and translate its wait status with ExitCode. In GameProcess, m_Pid is positive only while a
 * child is still to be reaped; Wait resets it, so a later Kill or the destructor cannot signal a
 * stranger that got the same number.
 */
#include "e2e/GameProcess.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace qmtest {

std::string BinaryPath() {
    // A variable set to "" counts as unset and falls through to the path built in by the macro.
    if (const char* env = std::getenv("QM_BINARY"); env && *env) return env;
    return QM_BINARY;
}

namespace {
pid_t Spawn(const std::vector<std::string>& args, int in, int out, int err) {
    std::vector<std::string> all{BinaryPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv only points into the strings of `all`, so `all` must not change after this loop.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The copies made by dup2 do not inherit close-on-exec, so the child keeps 0, 1 and 2 while
    // the callers' original descriptors close at exec.
    posix_spawn_file_actions_adddup2(&fa, in, 0);
    posix_spawn_file_actions_adddup2(&fa, out, 1);
    posix_spawn_file_actions_adddup2(&fa, err, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGKILL (9) gives 137, the way a shell reports it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& stderrPath) {
    // Makes a write to a dead child fail with an error, which SendRaw handles, instead of ending
    // the whole test program.
    signal(SIGPIPE, SIG_IGN);
    int inPipe[2], outPipe[2];
    // Close-on-exec matters when several games run at once: a sibling holding a copy of this input
    // pipe would keep CloseAndWait from ever producing end of input.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) return;
    int err = open(stderrPath.empty() ? "/dev/null" : stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    m_Pid = Spawn(args, inPipe[0], outPipe[1], err);
    // The child's ends must be closed here. With our copy of the output's write end open, ReadLine
    // would sit out its full timeout after the child died instead of seeing end of file.
    close(inPipe[0]);
    close(outPipe[1]);
    if (err >= 0) close(err);
    m_In = inPipe[1];
    m_Out = outPipe[0];
}

GameProcess::~GameProcess() {
    if (m_In >= 0) close(m_In);
    if (m_Out >= 0) close(m_Out);
    if (m_Pid > 0) {
        kill(m_Pid, SIGKILL);
        int status;
        waitpid(m_Pid, &status, 0);
    }
}

std::string GameProcess::ReadLine() {
    while (true) {
        auto nl = m_Buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = m_Buffer.substr(0, nl);
            // One read may bring more than a line; the rest stays in the buffer for the next call.
            m_Buffer.erase(0, nl + 1);
            return line;
        }
        // A game that never answers fails the test instead of hanging it (two minutes is far
        // beyond any command's frames).
        pollfd ready{m_Out, POLLIN, 0};
        if (poll(&ready, 1, 120'000) <= 0) return {};
        char buf[65536];
        ssize_t n = read(m_Out, buf, sizeof buf);
        if (n <= 0) return {};
        m_Buffer.append(buf, static_cast<std::size_t>(n));
    }
}

std::string GameProcess::SendRaw(const std::string& line) {
    std::string l = line + "\n";
    std::size_t off = 0;
    // A pipe may accept only part of a long line, so the loop goes on from where the last write
    // stopped.
    while (off < l.size()) {
        ssize_t n = write(m_In, l.data() + off, l.size() - off);
        if (n <= 0) return {};
        off += static_cast<std::size_t>(n);
    }
    return ReadLine();
}

nlohmann::json GameProcess::Send(const nlohmann::json& request) {
    // dump() without indentation escapes line breaks inside strings, so a request is always a
    // single line.
    std::string answer = SendRaw(request.dump());
    auto j = nlohmann::json::parse(answer, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

int GameProcess::CloseAndWait() {
    if (m_In >= 0) {
        close(m_In);
        // Keeps the destructor from closing the number again, when it may already belong to
        // another file.
        m_In = -1;
    }
    return Wait();
}

void GameProcess::Kill(int sig) {
    if (m_Pid > 0) {
        // The pipes stay open here, so a Send waiting in another thread ends on end of file, not
        // on a closed descriptor.
        kill(m_Pid, sig);
        Wait();
    }
}

int GameProcess::Wait() {
    if (m_Pid <= 0) return -1;
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    return ExitCode(status);
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillmere-test-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure the path stays empty, and the destructor then
    // removes nothing.
    if (char* p = mkdtemp(tmpl.data())) m_Path = p;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor needs.
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
}

int RunToEnd(const std::vector<std::string>& args, std::string* out, std::string* err) {
    TempDir tmp;
    std::string outPath = tmp.path() + "/out", errPath = tmp.path() + "/err";
    int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Files instead of pipes: the child can print any amount without blocking while nobody reads.
    int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid = Spawn(args, in, o, e);
    close(in);
    close(o);
    close(e);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    if (out) *out = slurp(outPath);
    if (err) *err = slurp(errPath);
    return pid > 0 ? ExitCode(status) : -1;
}

std::string BoardDigits(const nlohmann::json& state) {
    std::string out;
    for (const auto& col : state["board"]["cells"])
        for (const auto& c : col) out += static_cast<char>('0' + std::min(c["value"].get<int>(), 9));
    return out;
}

bool FirstFit(const nlohmann::json& s, int& slot, int& col, int& row) {
    const auto& cells = s["board"]["cells"];
    for (int k = 0; k < 3; ++k) {
        const nlohmann::json& t = s["tray"][k];
        if (!t["present"].get<bool>() || t["placed"].get<bool>() || !t["appear"].get<bool>() || t["blocks"].empty()) continue;
        // Offsets are taken from the first block. For blocks at x 1 and 2, bx is 1: column 6
        // covers 6 and 7, while column 7 would need 8 and is refused.
        int bx = t["blocks"][0]["x"], by = t["blocks"][0]["y"];
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                bool ok = true;
                for (const auto& b : t["blocks"]) {
                    int x = c + b["x"].get<int>() - bx, y = r + b["y"].get<int>() - by;
                    // The bounds are tested before the cell is looked up, so a position off the
                    // board never indexes the JSON.
                    ok = ok && x >= 0 && y >= 0 && x < 8 && y < 8 && cells[x][y]["value"].get<int>() == 0;
                }
                if (ok) {
                    slot = k, col = c, row = r;
                    return true;
                }
            }
    }
    return false;
}

}  // namespace qmtest
