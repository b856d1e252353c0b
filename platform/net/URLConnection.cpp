/*
 * Performs a blocking HTTP or HTTPS GET with libcurl and returns the body. RequestHeader checks
 * each header and keeps it in headers_, and each SendSync turns that list into a libcurl list.
 * SendSync drives a single transfer on a multi handle, polling in a loop that checks the calling
 * thread's stop token. A stop_callback wakes that poll. receiveBody collects the body and
 * receiveHeader only counts header bytes, each against maximumAnswerSize, and raiseFailure turns
 * libcurl's result into the exception raised.
 */
#include "platform/net/URLConnection.h"

#include "platform/errors/RuntimeException.h"
#include "platform/net/CurlHandles.h"
#include "platform/thread/Thread.h"

#include <algorithm>
#include <new>
#include <stop_token>
#include <string_view>

namespace platform {

namespace {

using namespace net;

// The longest a wait for the network lasts before libcurl looks at its timers again; a stop of
// the calling thread ends it at once.
constexpr int longestWaitMilliseconds = 1000;

constexpr std::string_view tokenSymbols = "!#$%&'*+-.^_`|~";

void initialiseCurl()
{
    // The function-local static runs curl_global_init only on first use and keeps its result, so a
    // failed start raises on every later call as well.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw NetworkException(
            std::string("The HTTP client cannot start: ") + curl_easy_strerror(initialised),
            initialised);
}

// A header name must be a token: letters, digits and tokenSymbols, so a space or a colon in it
// makes RequestHeader refuse it.
bool isTokenCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || tokenSymbols.find(c) != std::string_view::npos;
}

// A line break in a value would let it add headers of its own.
bool isControlCharacter(char c)
{
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, out of the test: "\n" (0x0a) and DEL
    // fail, while tab and those bytes pass.
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
}

// What the transfer has read so far, each part up to the bound.
struct Answer {
    std::string body;
    // Header bytes are only counted, never kept, so headers count toward the bound without being
    // stored.
    std::size_t headerBytes = 0;
    // Set when a callback refuses data, so raiseFailure reports the size instead of libcurl's
    // generic write error.
    bool tooLong = false;
};

// Returning less than given makes libcurl end the transfer with an error.
std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* destination)
{
    auto& answer = *static_cast<Answer*>(destination);
    const std::size_t bytes = size * count;
    // Written as a subtraction so that no sum can overflow; body.size() never passes the bound.
    // Were the bound 100 with 90 bytes held, a 20-byte piece is refused.
    if (bytes > URLConnection::maximumAnswerSize - answer.body.size()) {
        answer.tooLong = true;
        return 0;
    }
    answer.body.append(data, bytes);
    return bytes;
}

std::size_t receiveHeader(char*, std::size_t size, std::size_t count, void* destination)
{
    auto& answer = *static_cast<Answer*>(destination);
    const std::size_t bytes = size * count;
    // Headers have their own count against the same bound, apart from the body.
    if (bytes > URLConnection::maximumAnswerSize - answer.headerBytes) {
        answer.tooLong = true;
        return 0;
    }
    answer.headerBytes += bytes;
    return bytes;
}

CurlList headerList(const std::vector<std::pair<std::string, std::string>>& headers)
{
    CurlList list;
    for (const auto& [name, value] : headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure the function returns nil and `list` still owns the old nodes; on success the
        // returned head owns them all, so the old pointer is released before the reset instead of
        // being freed.
        curl_slist* head = curl_slist_append(list.get(), line.c_str());
        if (!head)
            throw std::bad_alloc();
        (void)list.release();
        list.reset(head);
    }
    return list;
}

template <class Value> void setOption(CURL* easy, CURLoption option, Value value)
{
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw NetworkException(
            std::string("The HTTP client refused a setting: ") + curl_easy_strerror(code), code);
}

[[noreturn]] void raiseFailure(CURLcode code, const std::string& detail, const Answer& answer,
    const std::string& url, std::int64_t timeoutSeconds)
{
    // An overrun comes first, because libcurl's code then only says that a callback refused data.
    if (answer.tooLong)
        throw NetworkException("The answer from " + url + " is longer than "
                + std::to_string(URLConnection::maximumAnswerSize) + " bytes.",
            code);
    // detail is libcurl's error buffer; when it is empty, the generic text for the code is used.
    const std::string reason = detail.empty() ? curl_easy_strerror(code) : detail;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        throw NetworkException(
            "No answer from " + url + " within " + std::to_string(timeoutSeconds) + " seconds.",
            code);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        throw InvalidArgumentException(
            "Not an http or https URL: " + url + " (" + reason + ")", code);
    default:
        throw NetworkException("The request to " + url + " failed: " + reason, code);
    }
}

} // namespace

void URLConnection::RequestHeader(const std::string& name, const std::string& value)
{
    if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenCharacter))
        throw InvalidArgumentException("Not a request header name: \"" + name + "\"");
    if (std::any_of(value.begin(), value.end(), isControlCharacter))
        throw InvalidArgumentException(
            "The value of the request header \"" + name + "\" holds a control character.");
    // Names are compared exactly, case included, so "Accept" and "accept" stay two headers; a
    // repeated name keeps its first place and takes the newest value.
    const auto same = std::find_if(headers_.begin(), headers_.end(),
        [&name](const auto& header) { return header.first == name; });
    if (same != headers_.end())
        same->second = value;
    else
        headers_.emplace_back(name, value);
}

std::string URLConnection::SendSync(
    const std::string& method, const std::string& url, std::int64_t timeoutSeconds)
{
    if (method != "GET")
        throw UnsupportedOperationException("The HTTP method \"" + method + "\" is not supported.");
    if (timeoutSeconds < 1)
        throw InvalidArgumentException("A request's time-out is a second or more.");
    // A NUL would cut the URL short once it is handed to libcurl as a C string.
    if (url.find('\0') != std::string::npos)
        throw InvalidArgumentException("A URL holds no NUL character.");
    initialiseCurl();

    // answer, detail and headers are declared before the handles, so they are destroyed after
    // them; libcurl writes to or reads from all three during the transfer.
    Answer answer;
    char detail[CURL_ERROR_SIZE] = {};
    const CurlList headers = headerList(headers_);
    const CurlEasy easy(curl_easy_init());
    const CurlMulti multi(curl_multi_init());
    if (!easy || !multi)
        throw NetworkException("The HTTP client cannot start.");
    setOption(easy.get(), CURLOPT_ERRORBUFFER, detail);
    setOption(easy.get(), CURLOPT_URL, url.c_str());
    // Any other scheme fails as CURLE_UNSUPPORTED_PROTOCOL, which raiseFailure reports as an
    // invalid argument.
    setOption(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(easy.get(), CURLOPT_HTTPGET, 1L);
    // The process has other threads: no signal may interrupt them.
    setOption(easy.get(), CURLOPT_NOSIGNAL, 1L);
    // A cancelled request leaves a pending name lookup to finish on its own instead of waiting
    // for the resolver's time-out.
    setOption(easy.get(), CURLOPT_QUICK_EXIT, 1L);
    // This limit covers the whole transfer, name lookup and body included.
    setOption(easy.get(), CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    setOption(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    setOption(easy.get(), CURLOPT_WRITEFUNCTION, receiveBody);
    setOption(easy.get(), CURLOPT_WRITEDATA, &answer);
    setOption(easy.get(), CURLOPT_HEADERFUNCTION, receiveHeader);
    setOption(easy.get(), CURLOPT_HEADERDATA, &answer);

    // Declared last, so it is destroyed first and removes the transfer while both handles still
    // exist.
    const CurlTransfer transfer(multi.get(), easy.get());
    if (!transfer)
        throw NetworkException("The HTTP client cannot start.");
    const std::stop_token stop = Thread::currentStopToken();
    // Whichever thread asks this one to stop wakes the wait below.
    const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
    // Starts at 1 so the loop runs at least once; curl_multi_perform sets it to 0 when the
    // transfer ends.
    int running = 1;
    while (running) {
        // Checked on every turn, so a stop that wakes the poll is seen right away.
        if (stop.stop_requested())
            throw NetworkException("The request to " + url + " was cancelled.");
        CURLMcode code = curl_multi_perform(multi.get(), &running);
        if (code == CURLM_OK && running)
            code = curl_multi_poll(multi.get(), nullptr, 0, longestWaitMilliseconds, nullptr);
        if (code != CURLM_OK)
            throw NetworkException(
                "The request to " + url + " failed: " + curl_multi_strerror(code), code);
    }
    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(multi.get(), &queued);
    // The multi handle carries only this transfer, so the first message is its result; no message
    // counts as a receive error.
    const CURLcode result
        = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
    if (result != CURLE_OK)
        raiseFailure(result, detail, answer, url, timeoutSeconds);
    return std::move(answer.body);
}

} // namespace platform
