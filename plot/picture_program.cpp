// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

namespace dualcut {
namespace {

namespace fs = std::filesystem;

// A descriptor closed when it goes out of scope, or earlier by hand.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A program that stops reading must fail our write, not end us: SIGPIPE is ignored while we
// feed it, then put back as it was, since dualcut-cli relies on it for a closed standard output.
class SigpipeIgnored {
public:
    SigpipeIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;
    ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }

private:
    struct sigaction previous_ = {};
};

std::string SystemError(int error) {
    return std::generic_category().message(error);
}

// Feeds data to the program's standard input while collecting its standard error, both at once:
// either may hold more than a pipe does, and waiting on one would leave the other full.
std::string Exchange(Descriptor& input, Descriptor& errors, std::string_view data) {
    std::string messages;
    ::fcntl(input.get(), F_SETFL, O_NONBLOCK);
    if (data.empty()) input.Close();
    while (errors.open()) {
        pollfd polled[2] = {{errors.get(), POLLIN, 0}, {input.get(), POLLOUT, 0}};
        if (::poll(polled, input.open() ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            throw PictureError("cannot wait for dualcut-plot: " + SystemError(errno));
        }
        if (input.open() && polled[1].revents != 0) {
            const ssize_t written = ::write(input.get(), data.data(), data.size());
            if (written > 0) data.remove_prefix(static_cast<size_t>(written));
            // A program that stopped reading has its exit status to tell why.
            if (data.empty() || (written < 0 && errno != EAGAIN && errno != EINTR)) input.Close();
        }
        if (polled[0].revents != 0) {
            char buffer[4096];
            const ssize_t got = ::read(errors.get(), buffer, sizeof buffer);
            if (got > 0)
                messages.append(buffer, static_cast<size_t>(got));
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                errors.Close();
        }
    }
    return messages;
}

#ifdef DUALCUT_PICTURE_PROGRAM
// Beside the running program in the build tree; where the install put it relative to the
// programs' folder once installed.
std::vector<fs::path> ProgramPlaces() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = self.parent_path();
    return {folder / "dualcut-plot", (folder / DUALCUT_PICTURE_PROGRAM).lexically_normal()};
}

fs::path FindProgram() {
    for (const fs::path& place : ProgramPlaces())
        if (::access(place.c_str(), X_OK) == 0) return place;
    return {};
}
#else
constexpr const char* kNoPictures =
    "this dualcut-cli was built without Qt Charts and draws no pictures";
#endif

}  // namespace

bool IsPictureFile(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension == ".svg" || extension == ".png";
}

std::string PicturePathProblem(const std::string& path) {
#ifdef DUALCUT_PICTURE_PROGRAM
    if (!IsPictureFile(path)) return "the picture must be a .svg or a .png file";
    if (!FindProgram().empty()) return {};
    std::string places;
    for (const fs::path& place : ProgramPlaces())
        places += (places.empty() ? "" : " or ") + place.string();
    return "dualcut-plot, which draws the pictures, is not installed (looked for " + places + ")";
#else
    (void)path;
    return kNoPictures;
#endif
}

void DrawPicture(const std::string& kind, const std::string& data, const std::string& path) {
#ifdef DUALCUT_PICTURE_PROGRAM
    const fs::path program = FindProgram();
    if (program.empty()) throw PictureError(PicturePathProblem(path));
    RunPictureProgram(program, kind, data, path);
#else
    (void)kind;
    (void)data;
    (void)path;
    throw PictureError(kNoPictures);
#endif
}

void RunPictureProgram(const fs::path& program, const std::string& kind, const std::string& data,
                       const std::string& path) {
    const std::string name = program.filename().string();
    int input_pipe[2];
    int error_pipe[2];
    if (::pipe2(input_pipe, O_CLOEXEC) != 0) throw PictureError("cannot run " + name);
    Descriptor input_read(input_pipe[0]);
    Descriptor input(input_pipe[1]);
    if (::pipe2(error_pipe, O_CLOEXEC) != 0) throw PictureError("cannot run " + name);
    Descriptor errors(error_pipe[0]);
    Descriptor errors_write(error_pipe[1]);

    // Its standard output too goes to the messages: ours carries the results.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input_read.get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errors_write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errors_write.get(), STDERR_FILENO);
    std::string program_text = program.string();
    std::string kind_text = kind;
    std::string path_text = path;
    char* argv[] = {program_text.data(), kind_text.data(), path_text.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw PictureError("cannot run " + program_text + ": " + SystemError(spawned));
    input_read.Close();
    errors_write.Close();

    std::string messages;
    {
        const SigpipeIgnored quiet;
        messages = Exchange(input, errors, data);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw PictureError("cannot wait for " + name + ": " + SystemError(errno));

    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::cerr << messages << std::flush;
        return;
    }
    // The reason is the last line; what came before it is passed on as it is.
    std::string_view text = messages;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const size_t start = text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1;
    std::string_view reason = text.substr(start);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && !reason.empty()) {
        std::cerr << text.substr(0, start) << std::flush;
        const std::string prefix = name + ": ";
        if (reason.substr(0, prefix.size()) == prefix) reason.remove_prefix(prefix.size());
        throw PictureError(std::string(reason));
    }
    std::cerr << messages << std::flush;
    if (WIFSIGNALED(status))
        throw PictureError(name + " stopped by signal " + std::to_string(WTERMSIG(status)) + " (" +
                           ::strsignal(WTERMSIG(status)) + ")");
    throw PictureError(name + " failed with exit status " + std::to_string(WEXITSTATUS(status)));
}

}  // namespace dualcut
