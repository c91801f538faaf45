#include "account/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace account {

RateLimiter::Bucket& RateLimiter::Refill(const std::string& address, double now) {
  const double perSecond = limit_.perMinute / 60.0;
  if (buckets_.size() >= maxAddresses_ && !buckets_.count(address)) {
    // Full buckets are as good as none.
    std::erase_if(buckets_, [&](const auto& entry) {
      return entry.second.tokens + (now - entry.second.at) * perSecond >= limit_.burst;
    });
    // Still full: a flood of addresses at once. Starting afresh gives each its burst again,
    // which is better than growing without end.
    if (buckets_.size() >= maxAddresses_) buckets_.clear();
  }
  auto [it, added] = buckets_.try_emplace(address, Bucket{limit_.burst, now});
  Bucket& b = it->second;
  if (!added) {
    b.tokens = std::min(limit_.burst, b.tokens + std::max(0.0, now - b.at) * perSecond);
    b.at = std::max(b.at, now);
  }
  return b;
}

int RateLimiter::Take(const std::string& address, double now) {
  if (limit_.burst <= 0) return 0;
  std::lock_guard lock(mutex_);
  Bucket& b = Refill(address, now);
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return 0;
  }
  const double perSecond = limit_.perMinute / 60.0;
  if (perSecond <= 0) return 3600;
  return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond)));
}

bool RateLimiter::Has(const std::string& address, double now) {
  if (limit_.burst <= 0) return true;
  std::lock_guard lock(mutex_);
  return Refill(address, now).tokens >= 1;
}

}  // namespace account
