// SPDX-License-Identifier: GPL-3.0-or-later

#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "network.h"

namespace dualcut::planar {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Descriptor() {
        if (owned_ && fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

[[noreturn]] void Unreadable(const std::string& name, const char* how, int error) {
    throw NetworkError("cannot " + std::string(how) + ' ' + name + ": " + std::strerror(error),
                       NetworkFault(NetworkProblem::kUnreadable, name));
}

[[noreturn]] void TooLarge(const std::string& name, std::size_t seen, std::size_t maxBytes,
                           bool exact) {
    throw NetworkError(
        name + ": " + (exact ? std::to_string(seen) : "more than " + std::to_string(maxBytes)) +
            " bytes, beyond the input limit of " + SizeText(maxBytes),
        NetworkFault(NetworkProblem::kTooLarge, name).Counts({seen, maxBytes}));
}

}  // namespace

std::string ReadInputText(const std::string& path, const std::string& name, std::size_t maxBytes) {
    const bool standardInput = path == "-";
    const Descriptor file(standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC),
                          !standardInput);
    if (file.Get() < 0) Unreadable(name, "open", errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) Unreadable(name, "read", errno);
    if (S_ISDIR(status.st_mode)) Unreadable(name, "read", EISDIR);
    // A regular file's size is known, and its text is read straight into place; a stream's
    // comes in blocks joined at the end, so that neither ever holds two copies at once.
    const bool regular = S_ISREG(status.st_mode);
    std::string text;
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    // The buffer is written whole as it is made: a small file's is kept small, as its pages
    // would otherwise be a good part of a small run's memory.
    std::size_t buffered = kBlock;
    if (regular) {
        const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
        if (size > maxBytes) TooLarge(name, size, maxBytes, true);
        text.reserve(size);
        constexpr std::size_t kLeast = std::size_t{64} << 10;
        buffered = std::clamp(size + 1, kLeast, kBlock);
    }
    std::vector<std::string> blocks;
    std::vector<char> buffer(buffered);
    std::size_t total = 0;
    while (true) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            Unreadable(name, "read", errno);
        }
        if (got == 0) break;
        const auto count = static_cast<std::size_t>(got);
        total += count;
        if (total > maxBytes) TooLarge(name, total, maxBytes, false);
        if (regular) {
            text.append(buffer.data(), count);
            continue;
        }
        if (blocks.empty() || blocks.back().size() + count > kBlock) {
            blocks.emplace_back();
            blocks.back().reserve(kBlock);
        }
        blocks.back().append(buffer.data(), count);
    }
    if (!regular) {
        text.reserve(total);
        for (std::string& block : blocks) {
            text += block;
            std::string().swap(block);
        }
    }
    return text;
}

std::string SizeText(std::size_t bytes) {
    const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    std::size_t value = bytes;
    while (unit + 1 < std::size(units) && value >= 1024 && value % 1024 == 0) {
        value /= 1024;
        ++unit;
    }
    return std::to_string(value) + ' ' + units[unit];
}

}  // namespace dualcut::planar
