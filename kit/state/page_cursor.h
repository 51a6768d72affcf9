// PageCursor: where a cursor-paged list stands: the cursor of the page shown (none: the first page) and
// the cursors of the pages before it, so that "previous" returns to exactly the page that led here.
//
//   const Page& page = ref.watch(pagesProvider({.afterId = pages_.at()}));
//   if (page.nextCursor) onNext = [this, next = *page.nextCursor] { setState([&] { pages_.next(next); }); };
//   if (pages_.hasPrevious()) onPrevious = [this] { setState([this] { pages_.previous(); }); };
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// `Cursor`: what a page begins after (a row id, a revision).
template <class Cursor = std::string>
class PageCursor {
 public:
  const std::optional<Cursor>& at() const { return at_; }
  bool hasPrevious() const { return !before_.empty(); }

  // To the page after this one, which begins after `cursor`.
  void next(Cursor cursor) {
    before_.push_back(std::move(at_));
    at_ = std::move(cursor);
  }
  // Back to the page before; nothing on the first page.
  void previous() {
    if (before_.empty()) return;
    at_ = std::move(before_.back());
    before_.pop_back();
  }
  // To the first page (the list's filter changed).
  void restart() {
    at_.reset();
    before_.clear();
  }

 private:
  std::optional<Cursor> at_;
  std::vector<std::optional<Cursor>> before_;
};

}  // namespace kit
