/*
 * Exercises URLConnection's synchronous GET against a local HttpTestServer. It checks which
 * request line and headers reach the server, the body that comes back, where the answer size bound
 * lies, how a refused or unanswered request is reported, cancellation through Thread::stopAll, the
 * proxy variables, and which requests are refused before anything is sent. Each test gets a fresh
 * server and connection from the fixture. failureOf turns a raised RuntimeException into
 * "ClassName: message", so each case compares one string. The parameterised suites take NamedCase
 * values and name their runs with CaseName().
 */
#include "platform/net/URLConnection.h"
#include "HttpTestServer.h"
#include "NamedCase.h"
#include "ScopedEnvironment.h"
#include "platform/errors/RuntimeException.h"
#include "platform/thread/Thread.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::URLConnection;
using Behaviour = HttpTestServer::Behaviour;
using namespace std::string_literals;

// Thirty seconds, so that the timeout does not decide the outcome of tests that are not about it.
constexpr std::int64_t generousTimeout = 30;

class URLConnectionTest : public ::testing::Test {
protected:
    // The class name and message of the error the request raises; empty when it raises none.
    std::string failureOf(const std::string& url, std::int64_t timeoutSeconds = generousTimeout)
    {
        try {
            connection.SendSync("GET", url, timeoutSeconds);
        } catch (const platform::RuntimeException& error) {
            return error.className() + ": " + error.Message;
        }
        // The empty string on success is what lets BoundTest expect "" for an answer that is read.
        return {};
    }

    HttpTestServer server;
    URLConnection connection;
};

TEST_F(URLConnectionTest, SendsTheHeadersAndReturnsTheBodyWhateverTheStatus)
{
    connection.RequestHeader("User-Agent", "Tool 1");
    // An empty value is still sent, and the server sees it as one empty value.
    connection.RequestHeader("X-Empty", "");
    // Setting User-Agent a second time replaces the first value, so the server sees only "My Tool
    // #2".
    connection.RequestHeader("User-Agent", "My Tool #2");
    // The s suffix builds a std::string that keeps the bytes after the NUL; a 404 body comes back
    // like any other, with its CR LF and NUL intact.
    server.answer(404, "missing\r\nfile\0with a NUL"s);
    const std::string body
        = connection.SendSync("GET", server.address() + "/my%20tool/version.txt", generousTimeout);
    EXPECT_EQ(body, "missing\r\nfile\0with a NUL"s);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].line, "GET /my%20tool/version.txt HTTP/1.1");
    EXPECT_EQ(requests[0].values("User-Agent"), std::vector<std::string> { "My Tool #2" });
    EXPECT_EQ(requests[0].values("X-Empty"), std::vector<std::string> { "" });
}

// What a server sends beyond the bound.
struct BoundCase : NamedCase {
    // Makes the server give its answer for one case.
    std::function<void(HttpTestServer&)> serve;
    // True when the answer fits the bound and the request must succeed.
    bool read;
};

class BoundTest : public URLConnectionTest, public ::testing::WithParamInterface<BoundCase> { };

TEST_P(BoundTest, AnswersLongerThanTheBoundFail)
{
    GetParam().serve(server);
    const std::string failure = failureOf(server.address() + "/version.txt");
    // The expected text states the bound as 65536 bytes, so it has to follow maximumAnswerSize if
    // that changes.
    if (GetParam().read)
        EXPECT_EQ(failure, "");
    else
        EXPECT_EQ(failure,
            "NetworkException: The answer from " + server.address()
                + "/version.txt is longer than 65536 bytes.");
}

// A body of exactly maximumAnswerSize bytes is accepted and one more byte fails. The endless cases
// must end with the size message, not the timeout's; EndlessHeaders shows that headers count
// against the bound as well as the body.
INSTANTIATE_TEST_SUITE_P(Answers, BoundTest,
    ::testing::Values(BoundCase { "BodyOfTheBound",
                          [](HttpTestServer& server) {
                              server.answer(
                                  200, std::string(URLConnection::maximumAnswerSize, 'a'));
                          },
                          true },
        BoundCase { "BodyOneByteLonger",
            [](HttpTestServer& server) {
                server.answer(200, std::string(URLConnection::maximumAnswerSize + 1, 'a'));
            },
            false },
        BoundCase { "EndlessBody",
            [](HttpTestServer& server) { server.behave(Behaviour::EndlessBody); }, false },
        BoundCase { "EndlessHeaders",
            [](HttpTestServer& server) { server.behave(Behaviour::EndlessHeaders); }, false }),
    CaseName());

TEST_F(URLConnectionTest, NoAnswerFails)
{
    // rfind at position 0 checks only that the message starts with this prefix; the text after it
    // is not compared. The streamed failureOf sends the request again, only to print the whole
    // message when the check fails.
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/";
    EXPECT_EQ(
        failureOf(refused).rfind("NetworkException: The request to " + refused + " failed: ", 0),
        0u)
        << failureOf(refused);

    server.behave(Behaviour::Silent);
    // A Silent server receives the request but never answers, so a 1 second timeout ends it with
    // the No answer message, the unit staying "seconds".
    EXPECT_EQ(failureOf(server.address() + "/", 1),
        "NetworkException: No answer from " + server.address() + "/ within 1 seconds.");
}

// A worker blocked in a request on a server that never answers.
class RequestingThread : public platform::Thread {
public:
    explicit RequestingThread(std::string url)
        : url_(std::move(url))
    {
    }
    void Event_Run() override
    {
        try {
            // A timeout of 24 * 60 * 60 = 86400 seconds means only cancellation can end the
            // request while the test runs.
            URLConnection().SendSync("GET", url_, 24 * 60 * 60);
        } catch (const platform::NetworkException& error) {
            // Only a NetworkException is caught, and its message is left for the test to check.
            failure = error.Message;
        }
    }

    // Empty until the request fails; the test reads it after stopAll.
    std::string failure;

private:
    std::string url_;
};

TEST_F(URLConnectionTest, StoppingTheThreadCancelsItsRequest)
{
    server.behave(Behaviour::Silent);
    const std::string url = server.address() + "/version.txt";
    auto thread = std::make_shared<RequestingThread>(url);
    thread->Start();
    // Waiting until the server holds the request makes stopAll cancel a request in progress, not
    // one yet to be sent.
    ASSERT_TRUE(server.waitForRequests(1));
    platform::Thread::stopAll();
    // Reading failure straight after stopAll expects the thread's run to have ended by then.
    EXPECT_EQ(thread->failure, "The request to " + url + " was cancelled.");
}

// The proxy variables: http_proxy sends the request through the proxy, no_proxy exempts hosts.
TEST_F(URLConnectionTest, FollowsTheProxyVariables)
{
    ScopedEnvironment environment;
    // With http_proxy naming the test server, the request for another host is sent to that server.
    environment.set("http_proxy", server.address());
    // The proxy receives the whole URL in its request line and the host name in Host.
    connection.SendSync("GET", "http://updates.quorvane.example/tool/version.txt", generousTimeout);

    HttpTestServer direct;
    environment.set("no_proxy", "127.0.0.1");
    connection.SendSync("GET", direct.address() + "/tool/version.txt", generousTimeout);

    const auto proxied = server.requests();
    // A single request at the proxy shows that the exempted request did not pass through it.
    ASSERT_EQ(proxied.size(), 1u);
    EXPECT_EQ(proxied[0].line, "GET http://updates.quorvane.example/tool/version.txt HTTP/1.1");
    EXPECT_EQ(proxied[0].values("Host"), std::vector<std::string> { "updates.quorvane.example" });
    const auto exempted = direct.requests();
    ASSERT_EQ(exempted.size(), 1u);
    EXPECT_EQ(exempted[0].line, "GET /tool/version.txt HTTP/1.1");
}

// Requests refused before anything is sent.
struct RefusalCase : NamedCase {
    // Makes the call that must raise; the second argument is the server's address.
    std::function<void(URLConnection&, const std::string& server)> request;
    // The className() expected of the raised error.
    std::string error;
};

class RefusalTest : public URLConnectionTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(RefusalTest, RaisesAndSendsNothing)
{
    try {
        GetParam().request(connection, server.address());
        // Reached only when nothing was raised.
        ADD_FAILURE() << "no error raised";
    } catch (const platform::RuntimeException& error) {
        EXPECT_EQ(error.className(), GetParam().error) << error.Message;
    }
    // The 50 ms wait gives any request that did go out time to arrive before the server's list is
    // checked.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Requests, RefusalTest,
    ::testing::Values(RefusalCase { "Post",
                          [](URLConnection& connection, const std::string& server) {
                              // POST is refused as unsupported, not as an invalid argument.
                              connection.SendSync("POST", server + "/", generousTimeout);
                          },
                          "UnsupportedOperationException" },
        RefusalCase { "NoTimeout",
            [](URLConnection& connection, const std::string& server) {
                // A timeout of 0 is rejected as an invalid argument.
                connection.SendSync("GET", server + "/", 0);
            },
            "InvalidArgumentException" },
        RefusalCase { "FileURL",
            [](URLConnection& connection, const std::string&) {
                // A file: URL is refused.
                connection.SendSync("GET", "file:///etc/passwd", generousTimeout);
            },
            "InvalidArgumentException" },
        RefusalCase { "NotAURL",
            [](URLConnection& connection, const std::string&) {
                connection.SendSync("GET", "http://[not a url/", generousTimeout);
            },
            "InvalidArgumentException" },
        RefusalCase { "HeaderNameWithASpace",
            [](URLConnection& connection, const std::string&) {
                // The header cases raise from RequestHeader itself, before any request exists.
                connection.RequestHeader("User Agent", "Tool");
            },
            "InvalidArgumentException" },
        RefusalCase { "HeaderValueWithALineBreak",
            [](URLConnection& connection, const std::string&) {
                // A CR LF inside a value would start a new header line, so the value is refused.
                connection.RequestHeader("User-Agent", "Tool\r\nX-Injected: yes");
            },
            "InvalidArgumentException" }),
    CaseName());

} // namespace
