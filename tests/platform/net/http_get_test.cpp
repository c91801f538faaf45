/*
 * Checks that a component's coroutine can await an HTTP reply while the engine keeps running
 * frames. The fixture loads a design with one object whose component has the Fetch task; the
 * harness's fake client holds or releases the reply, and Frames delivers it and resumes the task.
 * The second test destroys the owner while its request is in flight.
 */
#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include "platform/design/type_registry.h"
#include "support/harness.h"

using namespace platform;

namespace {

class Fetcher : public Component {
 public:
  std::vector<std::string> got;
  // url is taken by value so that the coroutine keeps its own string; the caller's temporary does
  // not last until the task ends.
  Task Fetch(std::string url) {
    HttpRequest request{url};
    HttpResponse r = co_await HttpGet(*GetEngine().Http(), request);
    got.push_back(r.networkError ? "error:" + r.error : std::to_string(r.status) + ":" + r.body);
  }
  static void Reflect(TypeBuilder<Fetcher>&) {}
};

class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before LoadDesign, which has to find the type under this name.
    RegisterComponent<Fetcher>("Fetcher");
    h.LoadDesign(R"({"roots": [{"name": "F", "components": [{"type": "Fetcher"}]}]})");
    f = h.Find("F")->GetComponent<Fetcher>();
  }
  harness::Harness h{harness::Options().EngineOnly()};
  Fetcher* f = nullptr;
};

TEST_F(HttpGetTest, ATaskAwaitsTheReplyWhileFramesGoOn) {
  h.http.QueueResponse("https://platform.test/login", FakeHttpClient::Ok("{\"code\":0}"));
  h.http.Hold(true);
  f->StartTask(f->Fetch("https://platform.test/login?x=1"));
  h.Frames(5);
  EXPECT_TRUE(f->got.empty());
  h.http.Hold(false);
  h.Frames(1);
  EXPECT_EQ(f->got, (std::vector<std::string>{"200:{\"code\":0}"}));
}

TEST_F(HttpGetTest, AGoneOwnerCancelsTheRequestAndNeverResumes) {
  h.http.Hold(true);
  h.http.QueueResponse("https://platform.test/", FakeHttpClient::Ok("late"));
  f->StartTask(f->Fetch("https://platform.test/a"));
  // Already pending without a frame: StartTask runs the task up to its co_await at once.
  EXPECT_EQ(h.http.Pending(), 1u);
  h.Find("F")->Destroy();
  h.Frames(1);
  EXPECT_EQ(h.http.Pending(), 0u);
  h.http.Hold(false);
  h.Frames(2);  // a resumed task would touch the destroyed component (ASan would tell)
}

}  // namespace
