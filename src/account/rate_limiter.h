#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace account {

/// How many of something one client address may do: `burst` at once, then `perMinute` more
/// each minute (a token bucket). A burst of 0 sets no limit.
struct RateLimit {
  double burst = 0;
  double perMinute = 0;
};

/// A token bucket per client address. Thread-safe; forgets the addresses that have been quiet
/// long enough to have their whole burst back, so a flood of addresses costs bounded memory.
class RateLimiter {
 public:
  explicit RateLimiter(RateLimit limit, size_t maxAddresses = 100'000)
      : limit_(limit), maxAddresses_(maxAddresses) {}

  /// Takes one from `address`'s bucket at `nowSeconds`: 0 when it had one, otherwise the whole
  /// seconds until it will have (for Retry-After).
  int Take(const std::string& address, double nowSeconds);
  /// Whether `address` could take one now, without taking it.
  bool Has(const std::string& address, double nowSeconds);

 private:
  struct Bucket {
    double tokens = 0;
    double at = 0;
  };
  Bucket& Refill(const std::string& address, double nowSeconds);

  RateLimit limit_;
  size_t maxAddresses_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace account
