// KeyedTokenLock: keeps one piece of work per key running at a time across awaits (single event loop, no
// threads). Acquiring hands out a token; only that token frees the key again, so a late release of work
// that lost its key (to a reset, or to work started after the reset) changes nothing.
//
//   const auto token = locks.tryAcquire(key);
//   if (!token) return busy();                 // the key is held
//   ... co_await the write ...; locks.release(key, *token);   // on every outcome
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kit {

class KeyedTokenLock {
 public:
  // A fresh token, or none while the key is held.
  std::optional<std::int64_t> tryAcquire(const std::string& key) {
    auto [it, inserted] = held_.try_emplace(key, 0);
    if (!inserted) return std::nullopt;
    it->second = ++issued_;
    return it->second;
  }
  // Frees the key only when `token` is the one holding it.
  void release(const std::string& key, std::int64_t token) {
    auto it = held_.find(key);
    if (it != held_.end() && it->second == token) held_.erase(it);
  }
  bool isHeld(const std::string& key) const { return held_.contains(key); }
  // Frees every key; tokens handed out before stay unable to free a key taken after.
  void clear() { held_.clear(); }

 private:
  std::map<std::string, std::int64_t> held_;
  std::int64_t issued_ = 0;
};

}  // namespace kit
