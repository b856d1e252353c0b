#include "platform/files/TextInputStream.h"

#include "platform/files/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// Lines are found in pieces of this size, so a file without line breaks costs no more.
constexpr std::size_t bufferSize = 1 << 16;

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(
    const FolderItem& file, std::uint64_t byteLimit)
{
    const std::string& path = file.NativePath();
    UniqueFd fd(files::openRegularFile(path, true));
    return std::unique_ptr<TextInputStream>(new TextInputStream(std::move(fd), path, byteLimit));
}

TextInputStream::TextInputStream(UniqueFd fd, std::string path, std::uint64_t byteLimit)
    : fd_(std::move(fd))
    , path_(std::move(path))
    , unread_(byteLimit)
{
}

TextInputStream::~TextInputStream()
{
    Close();
}

bool TextInputStream::fill()
{
    while (next_ >= buffer_.size()) {
        if (!fd_ || unread_ == 0)
            return false;
        buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bufferSize, unread_)));
        ssize_t count = 0;
        do
            count = ::read(fd_.get(), buffer_.data(), buffer_.size());
        while (count < 0 && errno == EINTR);
        if (count < 0)
            files::raise(errno, path_);
        buffer_.resize(static_cast<std::size_t>(count));
        unread_ -= static_cast<std::uint64_t>(count);
        next_ = 0;
        if (count == 0)
            return false;
        // Some editors begin a UTF-8 file with a byte-order mark: it is no part of the first line.
        if (atStart_ && buffer_.starts_with(byteOrderMark))
            next_ = byteOrderMark.size();
        atStart_ = false;
    }
    return true;
}

bool TextInputStream::EndOfFile()
{
    return !fill();
}

std::string TextInputStream::ReadLine()
{
    if (!fd_)
        files::raise(EBADF, path_);
    std::string line;
    while (fill()) {
        const char* start = buffer_.data() + next_;
        const std::size_t size = buffer_.size() - next_;
        // The first "\n" or "\r", whichever comes first.
        const auto* newLine = static_cast<const char*>(std::memchr(start, '\n', size));
        const std::size_t searched = newLine ? std::size_t(newLine - start) : size;
        const auto* ending = static_cast<const char*>(std::memchr(start, '\r', searched));
        if (!ending)
            ending = newLine;
        if (!ending) {
            line.append(start, size);
            next_ = buffer_.size();
            continue;
        }
        line.append(start, ending);
        next_ += std::size_t(ending - start) + 1;
        // "\r\n" is one ending, also when the buffer ends between the two.
        if (*ending == '\r' && fill() && buffer_[next_] == '\n')
            ++next_;
        return line;
    }
    return line;
}

void TextInputStream::Close()
{
    fd_.reset();
    buffer_.clear();
    next_ = 0;
}

} // namespace platform
