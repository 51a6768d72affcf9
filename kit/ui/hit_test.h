// Hit testing: the boxes under a position, topmost (deepest) first, with the transform into each.
#pragma once

#include <vector>

#include "kit/paint/affine.h"

namespace kit::ui {

class RenderBox;

struct HitTestEntry {
  RenderBox* box = nullptr;
  Affine globalToLocal;
};

class HitTestResult {
 public:
  const std::vector<HitTestEntry>& path() const { return path_; }
  void add(RenderBox& box) { path_.push_back({&box, transform_}); }
  // The transform from global to the local coordinates of the box under test.
  const Affine& transform() const { return transform_; }
  // Runs `test` with `localTransform` (parent to child) applied, then restores the previous transform.
  template <class F>
  bool withTransform(const Affine& parentToChild, F&& test) {
    Affine saved = transform_;
    transform_ = parentToChild * transform_;
    bool hit = test();
    transform_ = saved;
    return hit;
  }
  bool contains(const RenderBox* box) const {
    for (const auto& e : path_) {
      if (e.box == box) return true;
    }
    return false;
  }

 private:
  std::vector<HitTestEntry> path_;
  Affine transform_;
};

}  // namespace kit::ui
