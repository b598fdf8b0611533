#include <gtest/gtest.h>

#include <optional>

#include "FrameDriver.h"
#include "TinyHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/net/http/HttpClient.h"

namespace {
using namespace engine::net;
using testing_support::TinyHttpServer;

std::string HeadersOf(const std::string& raw) { return raw.substr(0, raw.find("\r\n\r\n") + 4); }

TEST(HttpClientTest, PostSendsExactlyTheGivenHeadersInOrderAndReportsErrorStatus) {
    TinyHttpServer server(401, R"({"status":false,"message":"Unauthorized"})");
    HttpClient client;
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/api/user/logout");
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
        TinyHttpServer closed(200, "");
        port = closed.port();
    }
    engine::Engine engine;
    HttpClient client;
    client.AttachTo(engine);
    std::optional<HttpResponse> got;
    client.Send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/x", {}, "", 0}, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got);  // never inside Send
    int frames = testing_support::RunUntilRealTime(engine, [&] { return got.has_value(); });
    ASSERT_GE(frames, 1);
    EXPECT_FALSE(got->completed);
    EXPECT_FALSE(got->error.empty());
}

}  // namespace
