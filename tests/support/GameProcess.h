#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PrefsTestSupport.h"

namespace bd::test {

// One run of the built game, as a player starts it from a shell.
struct GameRun {
    int status = -1;     // exit status; -1 when it did not exit by itself
    bool hung = false;   // still running at the time limit (then killed)
    int signal = 0;      // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// What the shell of a run limits, as `ulimit` would.
struct RunLimits {
    rlim_t fileSizeBytes = RLIM_INFINITY; // ulimit -f (in bytes here, not blocks)
};

// Runs build/barbershop with `args` and waits up to `limit`. Its data folder and home are
// inside `home`, so a run never writes to the user's own folders; its log is not muted.
inline GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& home,
                       std::chrono::seconds limit = std::chrono::seconds(60), RunLimits limits = {})
{
    const std::filesystem::path outFile = home / "run-stdout.txt";
    const std::filesystem::path errFile = home / "run-stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (limits.fileSizeBytes != RLIM_INFINITY) {
            // The default disposition of SIGXFSZ, as a shell gives it, whatever the test's is.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit size{limits.fileSizeBytes, limits.fileSizeBytes};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
                _exit(127);
            }
        }
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        unsetenv("BD_QUIET_LOG");
        std::vector<char*> argv;
        std::string program = BD_BARBERSHOP;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    while (waitpid(child, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.hung = true;
            kill(child, SIGKILL);
            waitpid(child, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.hung && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
    if (!run.hung && WIFSIGNALED(wstatus)) {
        run.signal = WTERMSIG(wstatus);
    }
    run.out = ReadBytes(outFile);
    run.err = ReadBytes(errFile);
    return run;
}

} // namespace bd::test
