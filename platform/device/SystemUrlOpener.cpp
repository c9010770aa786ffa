#include "platform/device/SystemUrlOpener.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"

extern char** environ;

namespace bd {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener()
{
    ReapFinished();
}

bool SystemUrlOpener::Open(const std::string& url)
{
    ReapFinished();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's stdin.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Debug::LogError("Device: could not start " + program_ + " to open a URL (" + std::strerror(error) +
                        "); install it or open the link by hand");
        return false;
    }
    children_.push_back(child);
    return true;
}

void SystemUrlOpener::ReapFinished()
{
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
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
