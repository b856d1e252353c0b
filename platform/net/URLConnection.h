#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An HTTP client over libcurl. It honours the standard proxy variables (http_proxy, no_proxy),
// follows no redirection and speaks only http and https.
class URLConnection {
public:
    // The longest answer read, headers and body each: a server that sends more, or never stops,
    // costs no more memory than this.
    static constexpr std::size_t maximumAnswerSize = 64 * 1024;

    // Sets the request header `name`, replacing an earlier value. A name that is not an HTTP token
    // or a value holding a line break or NUL raises InvalidArgumentException.
    void RequestHeader(const std::string& name, const std::string& value);

    // Sends the request and blocks until the whole answer has arrived; returns its body as bytes,
    // whatever the status. Only "GET" is supported (UnsupportedOperationException otherwise); a
    // URL that is not http or https raises InvalidArgumentException, a time-out of less than a
    // second too. No answer within the time-out, a longer answer than the bound, a failure of the
    // network, or the calling thread being stopped raise NetworkException. A stop ends the call at
    // once, even during a name lookup: the lookup is left to finish on a thread of its own.
    std::string SendSync(
        const std::string& method, const std::string& url, std::int64_t timeoutSeconds);

private:
    std::vector<std::pair<std::string, std::string>> headers_;
};

} // namespace platform
