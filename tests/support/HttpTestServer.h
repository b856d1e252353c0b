#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP server on 127.0.0.1, on a free port, serving one connection at a time on a thread
// of its own. It records the line and the headers of every request and answers as told.
class HttpTestServer {
public:
    struct Request {
        std::string line;
        std::vector<std::pair<std::string, std::string>> headers;

        // The values of the header, its name's letter case ignored.
        std::vector<std::string> values(const std::string& name) const;
    };

    enum class Behaviour {
        // The status and the body set by answer(), then the connection closes.
        Answer,
        // The request is read and never answered; the connection stays open.
        Silent,
        // A body, or header lines, that never end, until the client leaves.
        EndlessBody,
        EndlessHeaders,
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "http://127.0.0.1:<port>".
    std::string address() const;

    // How requests are answered from now on; by default 200 with an empty body.
    void answer(int status, std::string body);
    void behave(Behaviour behaviour);

    std::vector<Request> requests() const;
    // Waits until that many requests have arrived; false when they have not within the limit.
    bool waitForRequests(
        std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // Waits until every client left without an answer has closed its connection; false when one
    // still holds it open after the limit.
    bool waitForHangUps(std::chrono::milliseconds limit) const;

private:
    void serve();
    void handle(int connection);
    bool send(int connection, const std::string& bytes) const;

    // Set by binding the listener, so declared before it.
    int port_ = 0;
    int listener_ = -1;
    int wake_ = -1;

    mutable std::mutex mutex_;
    // Connections left without an answer, closed when the server goes.
    std::vector<int> heldOpen_;
    mutable std::condition_variable arrived_;
    std::vector<Request> requests_;
    Behaviour behaviour_ = Behaviour::Answer;
    int status_ = 200;
    std::string body_;

    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: a connection to it is refused.
int refusingPort();
