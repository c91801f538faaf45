#include "platform/net/lockstep_http_client.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A network whose transfers end in the opposite order to the one they were started in.
class ReversingClient final : public HttpClient {
 public:
  uint64_t Get(HttpRequest request, Callback callback) override {
    pending_.emplace(nextId_, std::make_pair(request.url, std::move(callback)));
    return nextId_++;
  }
  void Cancel(uint64_t id) override { pending_.erase(id); }
  void Poll() override {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
      it->second.second(HttpResponse{false, "", 200, it->second.first});
  }
  size_t Pending() const override { return pending_.size(); }

 private:
  uint64_t nextId_ = 1;
  std::map<uint64_t, std::pair<std::string, Callback>> pending_;
};

TEST(LockstepHttpClientTest, AnswersComeByTheNextPollInTheOrderTheyWereAskedFor) {
  ReversingClient network;
  LockstepHttpClient client(network);
  std::vector<std::string> answered;
  auto record = [&](HttpResponse r) { answered.push_back(r.body); };
  client.Get({"rank"}, record);
  const uint64_t list = client.Get({"list"}, record);
  client.Get({"login"}, [&](HttpResponse r) {
    answered.push_back(r.body);
    // Asked for from a callback: answered in the same Poll, after the others.
    client.Get({"info"}, record);
  });
  client.Get({"late"}, record);
  client.Cancel(list);
  EXPECT_EQ(client.Pending(), 3u);
  client.Poll();
  EXPECT_EQ(answered, (std::vector<std::string>{"rank", "login", "late", "info"}));
  EXPECT_EQ(client.Pending(), 0u);

  // One answer's callback cancels a request answered in the same Poll: it does not run.
  answered.clear();
  uint64_t second = 0;
  client.Get({"first"}, [&](HttpResponse r) {
    answered.push_back(r.body);
    client.Cancel(second);
  });
  second = client.Get({"second"}, record);
  client.Poll();
  EXPECT_EQ(answered, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace platform
