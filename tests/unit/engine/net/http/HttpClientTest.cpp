/*
 * Checks the HTTP client against small servers on the local machine, looking at the bytes that are
 * sent and at how each outcome is reported. A request goes out through Send, and its callback runs
 * later, from WaitForAll or, once the client is attached to an engine, from a frame. An answer
 * with an error status still counts as completed; no connection, a time-out and an oversized body
 * do not, and each has its own failure value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "FrameDriver.h"
#include "ScriptedHttpServer.h"
#include "TinyHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/net/http/HttpClient.h"

namespace {
using namespace engine::net;
using testing_support::ScriptedHttpServer;
using testing_support::TinyHttpServer;

// Returns the request line and headers with the closing blank line, whose four characters the + 4
// takes in. If there is no blank line, npos + 4 wraps round to 3 and the comparison fails on a
// three-character text.
std::string HeadersOf(const std::string& raw) { return raw.substr(0, raw.find("\r\n\r\n") + 4); }

TEST(HttpClientTest, PostSendsExactlyTheGivenHeadersInOrderAndReportsErrorStatus) {
    TinyHttpServer server(401, R"({"status":false,"message":"Unauthorized"})");
    HttpClient client;
    // Stays empty until the callback runs, which tells an answer that never came from one that
    // failed.
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/api/user/logout");
    // The first value ends in a space with nothing after it, and that space must reach the server
    // unchanged.
    request.headers = {{"Authorization", "Bearer "}, {"Accept", "application/json"}, {"Content-Type", "application/json"}};
    request.body = "null";
    client.Send(request, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(client.WaitForAll(5000));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->completed);
    EXPECT_FALSE(got->succeeded());
    EXPECT_EQ(got->status, 401);
    EXPECT_EQ(got->body, R"({"status":false,"message":"Unauthorized"})");
    ASSERT_EQ(server.requests().size(), 1u);
    std::string raw = server.requests()[0];
    // Compared as a whole, so an extra header, a changed order or other capitals would fail. The
    // client adds just Host in front and Content-Length behind, which is 4 for the body null.
    EXPECT_EQ(HeadersOf(raw),
              "POST /api/user/logout HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nAuthorization: Bearer \r\nAccept: application/json\r\nContent-Type: application/json\r\n"
                  "Content-Length: 4\r\n\r\n");
    EXPECT_EQ(raw.substr(raw.size() - 4), "null");
}

TEST(HttpClientTest, GetAddsNoAcceptHeaderAndCompletesOnServerError) {
    TinyHttpServer server(500, "<html>oops</html>", "text/html");
    HttpClient client;
    std::optional<HttpResponse> got;
    // The last field is the request's own time-out; 0 leaves it to the client's default.
    client.Send({"GET", server.url("/api/user/get-shop"), {{"Authorization", "Bearer abc"}, {"Content-Type", "application/json"}}, "", 0},
                [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(client.WaitForAll(5000));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->completed);
    EXPECT_EQ(got->status, 500);
    EXPECT_EQ(got->body, "<html>oops</html>");
    EXPECT_EQ(server.requests()[0].find("Accept"), std::string::npos);
}

TEST(HttpClientTest, NothingListeningIsATransportFailureDeliveredInTheFramesNetworkPhase) {
    int port;
    {
        // Starting a server and letting it go at the end of the block yields a port number on
        // which nothing listens any more.
        TinyHttpServer closed(200, "");
        port = closed.port();
    }
    engine::Engine engine;
    HttpClient client;
    // From here the callback is delivered by the engine's frames, so the test drives frames
    // instead of calling WaitForAll.
    client.AttachTo(engine);
    std::optional<HttpResponse> got;
    client.Send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/x", {}, "", 0}, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got);  // never inside Send
    int frames = testing_support::RunUntilRealTime(engine, [&] { return got.has_value(); });
    // At least one frame must have run before the answer came.
    ASSERT_GE(frames, 1);
    EXPECT_FALSE(got->completed);
    EXPECT_EQ(got->failure, HttpFailure::NoConnection);
    EXPECT_FALSE(got->error.empty());
}

// A server that never answers: the request's own time-out or, without one, the client's
// default ends it, and the connection is closed rather than left open.
TEST(HttpClientTest, AnUnansweredRequestTimesOutAndClosesItsConnection) {
    struct Case {
        long requestTimeout;
        long defaultTimeout;
    };
    // In the first case the request's 150 ms must win over a default of 60 s; were it ignored, the
    // 20 s wait below would run out. In the second the request names no limit and the default of
    // 150 ms applies. Both must therefore report the same figure.
    for (const Case c : {Case{150, 60000}, Case{0, 150}}) {
        SCOPED_TRACE(c.requestTimeout);
        ScriptedHttpServer server(ScriptedHttpServer::Stall());
        HttpClient client;
        client.SetDefaultLimits({c.defaultTimeout, 1024});
        std::vector<HttpResponse> got;
        // Three requests at once show that each gets its own time-out and its own callback.
        for (int i = 0; i < 3; ++i) {
            HttpRequest request{"GET", server.url("/slow"), {}, "", c.requestTimeout};
            client.Send(request, [&](const HttpResponse& r) { got.push_back(r); });
        }
        ASSERT_TRUE(client.WaitForAll(20000));
        ASSERT_EQ(got.size(), 3u);
        for (const HttpResponse& r : got) {
            EXPECT_FALSE(r.completed);
            EXPECT_EQ(r.failure, HttpFailure::TimedOut);
            EXPECT_NE(r.error.find("no answer within 150 ms"), std::string::npos) << r.error;
        }
        EXPECT_EQ(client.inFlight(), 0u);
        // The server notices a closed connection in its own time, so this polls for up to 5 s, 500
        // times 10 ms, and stops early once the three are gone.
        for (int i = 0; i < 500 && server.hungUpByClient() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server.hungUpByClient(), 3);
    }
}

// Bodies past the limit fail whether the server announced their length or not; the part
// read so far is not handed on.
TEST(HttpClientTest, AnAnswerLongerThanTheLimitFailsAndOneWithinItArrivesWhole) {
    struct Case {
        size_t bytes;
        bool announced;
        bool fits;
    };
    const size_t limit = 256 * 1024;
    // Four times the limit is 1 MiB, sent once with its length announced and once without, so the
    // size must also be checked while reading. The last case is exactly 256 KiB and must pass,
    // which makes the limit itself an allowed size.
    for (const Case c : {Case{4 * limit, true, false}, Case{4 * limit, false, false}, Case{limit, false, true}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.announced ? " announced" : " unannounced"));
        ScriptedHttpServer server(ScriptedHttpServer::Body(c.bytes, c.announced));
        HttpClient client;
        client.SetDefaultLimits({10000, limit});
        std::optional<HttpResponse> got;
        client.Send({"GET", server.url("/big"), {}, "", 0}, [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(client.WaitForAll(10000));
        ASSERT_TRUE(got);
        if (c.fits) {
            EXPECT_TRUE(got->succeeded());
            // Without an announced length the size shows that the body was read to its end and not
            // cut off.
            EXPECT_EQ(got->body.size(), c.bytes);
            continue;
        }
        EXPECT_FALSE(got->completed);
        EXPECT_EQ(got->failure, HttpFailure::TooLarge);
        // The message names the limit in bytes, 256 * 1024, and not the size of the answer.
        EXPECT_EQ(got->error, "the answer is larger than 262144 bytes");
        EXPECT_TRUE(got->body.empty());
    }
}

}  // namespace
