// KeyedTokenLock: keeps one piece of work per key running at a time across awaits (single event loop, no
// threads). Acquiring hands out a token; only that token frees the key again, so a late release of work
// that lost its key (to a reset, or to work started after the reset) changes nothing.
//
//   const auto token = locks.tryAcquire(key);
//   if (!token) return busy();                 // the key is held
//   ... co_await the write ...; locks.release(key, *token);   // on every outcome
//
//   std::optional<kit::KeyedTokenLock::Hold> held = locks.tryHold(key);   // released when it goes
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kit {

class KeyedTokenLock {
 public:
  // A key held until this goes (its token's release); moving hands the key on.
  class Hold {
   public:
    Hold(KeyedTokenLock& lock, std::string key, std::int64_t token)
        : lock_(&lock), key_(std::move(key)), token_(token) {}
    Hold(Hold&& other) noexcept
        : lock_(std::exchange(other.lock_, nullptr)), key_(std::move(other.key_)), token_(other.token_) {}
    Hold& operator=(Hold&&) = delete;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
      if (lock_ != nullptr) lock_->release(key_, token_);
    }

   private:
    KeyedTokenLock* lock_;
    std::string key_;
    std::int64_t token_;
  };

  // A fresh token, or none while the key is held.
  std::optional<std::int64_t> tryAcquire(const std::string& key) {
    auto [it, inserted] = held_.try_emplace(key, 0);
    if (!inserted) return std::nullopt;
    it->second = ++issued_;
    return it->second;
  }
  // The key held by the returned Hold, or none while it is held. The lock must outlive the Hold.
  std::optional<Hold> tryHold(const std::string& key) {
    const std::optional<std::int64_t> token = tryAcquire(key);
    if (!token) return std::nullopt;
    return std::optional<Hold>(std::in_place, *this, key, *token);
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
