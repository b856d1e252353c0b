/*
 * Runs a loopback HTTP/1.1 server for tests on a worker thread that the constructor starts.
 * serve() accepts one connection at a time; handle() reads the request head, records it and
 * replies according to the current Behaviour; send() writes the reply. Every wait in the worker
 * goes through waitFor, which also watches an eventfd, so the destructor's one write there stops
 * the worker wherever it waits. The mutex guards the recorded requests, the held connections and
 * the reply settings, which test threads change and read while the worker uses them.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// A request head longer than this is cut: the clients under test send a few hundred bytes.
constexpr std::size_t longestHead = 64 * 1024;

std::runtime_error failure(const std::string& what)
{
    // Reads errno, so it must be built right after the call that failed.
    return std::runtime_error("test server: " + what + ": " + std::strerror(errno));
}

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A TCP socket bound to 127.0.0.1 on a free port; the port is returned through `port`.
int boundSocket(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw failure("socket");
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw failure("bind");
    }
    // Binding to port 0 let the kernel pick a free port, and getsockname wrote that choice back
    // into address.
    port = ntohs(address.sin_port);
    return fd;
}

// Waits until `fd` is ready for `events`; false when the server is told to stop first.
bool waitFor(int wake, int fd, short events)
{
    for (;;) {
        // The wake eventfd is checked first, so a stop request wins even when fd is ready at the
        // same moment.
        pollfd fds[2] = { { wake, POLLIN, 0 }, { fd, events, 0 } };
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[0].revents != 0)
            return false;
        if (fds[1].revents != 0)
            return true;
    }
}

HttpTestServer::Request parsed(const std::string& head)
{
    HttpTestServer::Request request;
    std::size_t start = 0;
    // Stops at the first empty line (end == start), which ends the head, or when no CRLF is left;
    // text after the last CRLF of a cut head is dropped.
    for (std::size_t end = head.find("\r\n"); end != std::string::npos && end > start;
         end = head.find("\r\n", start)) {
        const std::string line = head.substr(start, end - start);
        start = end + 2;
        if (request.line.empty()) {
            request.line = line;
            continue;
        }
        const std::size_t colon = line.find(':');
        // Leading spaces are skipped, so "Host:  a" gives "a"; a header with nothing after the
        // colon gets an empty value.
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        request.headers.emplace_back(
            line.substr(0, colon), value == std::string::npos ? std::string() : line.substr(value));
    }
    return request;
}

} // namespace

std::vector<std::string> HttpTestServer::Request::values(const std::string& name) const
{
    std::vector<std::string> found;
    for (const auto& [headerName, value] : headers) {
        // Every match is kept, in arrival order; an absent header gives an empty vector.
        if (strcasecmp(headerName.c_str(), name.c_str()) == 0)
            found.push_back(value);
    }
    return found;
}

HttpTestServer::HttpTestServer()
    : listener_(boundSocket(port_))
    , wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (wake_ < 0 || listen(listener_, 16) != 0) {
        close(listener_);
        throw failure("listen");
    }
    thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer()
{
    const std::uint64_t one = 1;
    // Adding 1 makes the eventfd readable, so each waitFor in the worker returns false.
    [[maybe_unused]] const ssize_t woken = write(wake_, &one, sizeof one);
    // Joined before the held connections are closed, because the worker may append to heldOpen_
    // until it stops.
    thread_.join();
    for (const int connection : heldOpen_)
        close(connection);
    close(listener_);
    close(wake_);
}

std::string HttpTestServer::address() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void HttpTestServer::answer(int status, std::string body)
{
    const std::lock_guard lock(mutex_);
    behaviour_ = Behaviour::Answer;
    status_ = status;
    body_ = std::move(body);
}

void HttpTestServer::behave(Behaviour behaviour)
{
    const std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpTestServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

bool HttpTestServer::waitForHangUps(std::chrono::milliseconds limit) const
{
    std::vector<int> connections;
    {
        const std::lock_guard lock(mutex_);
        connections = heldOpen_;
    }
    // One deadline is shared by all connections: with a limit of 100 ms, if the first takes 80 ms,
    // the rest get 20 ms together.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (const int connection : connections) {
        // The client's close shows as the end of what it sends.
        pollfd watched { connection, POLLRDHUP, 0 };
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            // A past deadline becomes 0, so poll checks once instead of blocking forever as -1
            // would.
            const int ready = poll(&watched, 1, static_cast<int>(std::max<long>(left.count(), 0)));
            if (ready > 0)
                break;
            if (ready == 0 || errno != EINTR)
                return false;
        }
    }
    return true;
}

void HttpTestServer::serve()
{
    while (waitFor(wake_, listener_, POLLIN)) {
        // Non-blocking, so recv and send in handle return EAGAIN instead of stalling past a stop
        // request.
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0)
            handle(connection);
    }
}

void HttpTestServer::handle(int connection)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < longestHead) {
        char buffer[4096];
        if (!waitFor(wake_, connection, POLLIN)) {
            close(connection);
            return;
        }
        const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
        // Zero means the client closed before the head ended, and such a request is not recorded;
        // EINTR and EAGAIN only mean trying again.
        if (received == 0 || (received < 0 && errno != EINTR && errno != EAGAIN)) {
            close(connection);
            return;
        }
        if (received > 0)
            head.append(buffer, static_cast<std::size_t>(received));
    }
    Behaviour behaviour;
    std::string response;
    {
        // The request is recorded and the reply settings are copied under one lock, so the status
        // and body always match each other.
        const std::lock_guard lock(mutex_);
        requests_.push_back(parsed(head));
        behaviour = behaviour_;
        response = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Length: "
            + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
    }
    arrived_.notify_all();

    switch (behaviour) {
    case Behaviour::Answer:
        send(connection, response);
        break;
    case Behaviour::Silent: {
        const std::lock_guard lock(mutex_);
        // Left open for waitForHangUps and closed by the destructor; the return skips the close
        // below.
        heldOpen_.push_back(connection);
        return;
    }
    case Behaviour::EndlessBody:
        if (send(connection, "HTTP/1.1 200 Status\r\nConnection: close\r\n\r\n")) {
            std::string chunk;
            // The 21-byte line is repeated until at least 4096 bytes: 196 copies, or 4116 bytes.
            while (chunk.size() < 4096)
                chunk += "Attribute Editor 9.2\n";
            while (send(connection, chunk)) { }
        }
        break;
    case Behaviour::EndlessHeaders:
        if (send(connection, "HTTP/1.1 200 Status\r\n")) {
            const std::string line = "X-Filler: " + std::string(1000, 'x') + "\r\n";
            while (send(connection, line)) { }
        }
        break;
    }
    close(connection);
}

bool HttpTestServer::send(int connection, const std::string& bytes) const
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(wake_, connection, POLLOUT))
            return false;
        const ssize_t written
            = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (written > 0)
            sent += static_cast<std::size_t>(written);
    }
    return true;
}

int refusingPort()
{
    int port = 0;
    // The socket is bound, then closed without listen, so the port was free a moment ago and
    // nothing accepts on it.
    close(boundSocket(port));
    return port;
}
