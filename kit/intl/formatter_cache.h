// kit::intl::FormatterCache: the ICU objects of one kind, built once per key (language, pattern, zone)
// and reused, so formatting a long table builds no formatter per cell.
//
// Single-threaded: like all of kit it serves the one UI loop; ICU formatters are not safe to share
// between threads anyway. The cache holds at most `capacity` objects and starts over when full, which
// only happens when keys are built from unbounded input.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace kit::intl {

template <class T>
class FormatterCache {
 public:
  explicit FormatterCache(std::size_t capacity = 256) : capacity_(capacity) {}

  // The object for `key`, made by `make()` (a std::unique_ptr<T>) on first use.
  template <class Make>
  T& get(const std::string& key, Make&& make) {
    if (auto found = items_.find(key); found != items_.end()) return *found->second;
    std::unique_ptr<T> made = std::forward<Make>(make)();
    if (items_.size() >= capacity_) items_.clear();
    return *items_.emplace(key, std::move(made)).first->second;
  }

  std::size_t size() const { return items_.size(); }

 private:
  std::size_t capacity_;
  std::unordered_map<std::string, std::unique_ptr<T>> items_;
};

}  // namespace kit::intl
