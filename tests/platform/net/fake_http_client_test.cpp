/*
 * Pins down the scripted HTTP client that other tests use in place of the network. Its reply is
 * picked when Get is called: from a queue matched by URL prefix, else from the handler, else a
 * network error. The callback waits for Poll, which runs those due in the order of their Gets.
 * Cancel and Hold act on requests between these two steps.
 */
#include "platform/net/fake_http_client.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Records what each callback received, in order.
struct Received {
  std::vector<std::string> bodies;
  // The callback captures this, so the Received must outlive the requests it is given to. A reply
  // is stored as status and body, such as "404 any", and a network error as "error: timed out".
  HttpClient::Callback Collect() {
    return [this](HttpResponse r) {
      bodies.push_back(r.networkError ? "error: " + r.error
                                      : std::to_string(r.status) + " " + r.body);
    };
  }
};

TEST(FakeHttpClientTest, AnswersFromQueueThenHandlerThenError) {
  FakeHttpClient http;
  // The two login entries are used in the order they were queued, "first" and then the timeout.
  // The shorter prefix fits the login URL as well, but is left over for /time.
  http.QueueResponse("https://platform/login", FakeHttpClient::Ok("first"));
  http.QueueResponse("https://platform/", FakeHttpClient::Ok("any", 404));
  http.QueueResponse("https://platform/login", FakeHttpClient::NetworkError("timed out"));
  Received received;
  http.Get({"https://platform/login?user=1"}, received.Collect());
  http.Get({"https://platform/login?user=1"}, received.Collect());  // the longer prefix wins
  http.Get({"https://platform/time"}, received.Collect());
  http.Get({"https://platform/time"}, received.Collect());  // queue used up, no handler
  // The queue is used up before any Poll. For the same reason the handler set next comes too late
  // for the second /time request, which still ends in an error.
  EXPECT_EQ(http.QueuedResponses(), 0u);
  http.SetHandler([](const HttpRequest& r) { return FakeHttpClient::Ok("handled " + r.url); });
  http.Get({"https://cdn/x"}, received.Collect());

  EXPECT_TRUE(received.bodies.empty()) << "callbacks run only inside Poll";
  EXPECT_EQ(http.Pending(), 5u);
  http.Poll();
  EXPECT_EQ(received.bodies,
            (std::vector<std::string>{"200 first", "error: timed out", "404 any",
                                      "error: no canned response for https://platform/time",
                                      "200 handled https://cdn/x"}));
  EXPECT_EQ(http.Pending(), 0u);
  ASSERT_EQ(http.Requests().size(), 5u);
  EXPECT_EQ(http.Requests()[2].url, "https://platform/time");
}

TEST(FakeHttpClientTest, CallbacksMayChainAndCancel) {
  FakeHttpClient http;
  http.SetHandler([](const HttpRequest& r) { return FakeHttpClient::Ok(r.url); });
  Received received;
  // Set after the first Get returns; its callback holds a reference and reads the id later, inside
  // Poll.
  uint64_t doomed = 0;
  http.Get({"a"}, [&](HttpResponse r) {
    received.bodies.push_back(r.body);
    http.Cancel(doomed);                        // due in this same Poll: must not run
    http.Get({"chained"}, received.Collect());  // waits for the next Poll
  });
  doomed = http.Get({"b"}, received.Collect());
  const uint64_t cancelled = http.Get({"c"}, received.Collect());
  http.Cancel(cancelled);

  http.Poll();
  EXPECT_EQ(received.bodies, std::vector<std::string>{"a"});
  // b was cancelled from the callback and c before the Poll, so the one left is the chained
  // request.
  EXPECT_EQ(http.Pending(), 1u);
  http.Poll();
  EXPECT_EQ(received.bodies, (std::vector<std::string>{"a", "200 chained"}));
}

TEST(FakeHttpClientTest, HeldRequestsStayInFlight) {
  FakeHttpClient http;
  http.SetHandler([](const HttpRequest&) { return FakeHttpClient::Ok("late"); });
  Received received;
  http.Hold(true);
  const uint64_t id = http.Get({"slow"}, received.Collect());
  http.Poll();
  http.Poll();
  EXPECT_TRUE(received.bodies.empty());
  EXPECT_EQ(http.Pending(), 1u);
  http.Cancel(id);  // e.g. the screen that asked was closed
  // Lifting the hold after the cancel shows that the reply is gone for good and not merely
  // delayed.
  http.Hold(false);
  http.Poll();
  EXPECT_TRUE(received.bodies.empty());
  EXPECT_EQ(http.Pending(), 0u);
}

}  // namespace
}  // namespace platform
