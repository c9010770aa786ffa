/*
 * Starts the desktop's opener as a child process and keeps its process id until the child has been
 * reaped. Open first clears finished children, then may swap a store link for its web page, and
 * then spawns the opener without waiting for it. The handler query is the exception: it runs a
 * second program and waits for its output under a time limit. Both kinds of child get their
 * arguments as an array.
 */
#include "platform/device/SystemUrlOpener.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device/StoreLink.h"
#include "platform/device/UrlSchemeFilter.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace bd {

namespace {

// A handler query that has not answered by then is taken as "no handler".
constexpr auto kHandlerQueryLimit = std::chrono::seconds(2);

// Runs `argv` without a shell, stdin from /dev/null and stderr dropped, and returns what
// it wrote to stdout if it exited with status 0 in time; nullopt otherwise.
std::optional<std::string> RunForOutput(char* const argv[])
{
    int pipeEnds[2];
    // Close-on-exec keeps the original pipe ends out of the started program; the dup2 action below
    // leaves it just the copy on stdout.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or read would never report end of output and each
    // query would last until the deadline.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + kHandlerQueryLimit;
    bool timedOut = false;
    for (;;) {
        // Recomputed on each round so that interrupted calls and output arriving in pieces share
        // one limit. Less than a whole millisecond left truncates to 0 and counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[256];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // end of output
        }
        // Output beyond the cap is still read but dropped, so a talkative child does not block on
        // a full pipe. The size is tested before appending: 4095 bytes plus a full buffer gives at
        // most 4351.
        if (output.size() < 4096) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(pipeEnds[0]);
    if (timedOut) {
        // The kill comes before the wait so that the wait can end. The child has not been reaped
        // yet, so its process id cannot belong to another process.
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

} // namespace

SystemUrlOpener::SystemUrlOpener(std::string program, std::string handlerQuery)
    : program_(std::move(program)), handlerQuery_(std::move(handlerQuery))
{
}

bool SystemUrlOpener::HasHandlerFor(std::string_view scheme) const
{
    // The arguments are copied into local strings because argv needs writable char pointers. For
    // "market" the last one is "x-scheme-handler/market"; an exit status of 0 with blank output
    // still means no handler.
    std::string program = handlerQuery_;
    std::string query = "query";
    std::string kind = "default";
    std::string mimeType = "x-scheme-handler/" + std::string(scheme);
    char* argv[] = {program.data(), query.data(), kind.data(), mimeType.data(), nullptr};
    const std::optional<std::string> answer = RunForOutput(argv);
    return answer && !IsBlank(*answer);
}

SystemUrlOpener::~SystemUrlOpener()
{
    ReapFinished();
}

bool SystemUrlOpener::Open(const std::string& url)
{
    ReapFinished();
    std::string target = url;
    if (const std::optional<std::string> webPage = StoreLink::WebPageFor(url);
        webPage && UrlSchemeFilter::Allows(*webPage) && !HasHandlerFor("market")) {
        Debug::Log("Device: this desktop has no store app for " + url + "; opening the store's web page instead");
        target = *webPage;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's stdin.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::string program = program_;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Debug::LogError("Device: could not start " + program_ + " to open a URL (" + std::strerror(error) +
                        "); install it or open the link by hand");
        return false;
    }
    // Success means the opener was started; its exit status is not looked at later.
    children_.push_back(child);
    return true;
}

void SystemUrlOpener::ReapFinished()
{
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        // A child still running gives 0 and stays listed. ECHILD means there is nothing left to
        // wait for, so that id is dropped too.
        return result == child || (result < 0 && errno == ECHILD);
    });
}

void SystemUrlOpener::WaitForAll()
{
    for (pid_t child : children_) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

} // namespace bd
