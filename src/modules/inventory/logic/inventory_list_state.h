// InventoryListState: what an inventory list controller publishes: the rows that pass its search and how
// the last load of the active organization ended.
#pragma once

#include <memory>
#include <vector>

namespace talvaris {

enum class InventoryLoadStatus {
  idle,     // no organization workspace is active
  loading,  // a load runs (rows of an earlier load of the same organization may show)
  ready,
  refused,  // the acting person may not read the inventory
  failed,   // the read failed
};

// The rows are shared, so that a screen keeps them for its lazy rows without copying them.
template <class T>
struct InventoryListState {
  std::shared_ptr<const std::vector<T>> rows = std::make_shared<const std::vector<T>>();  // filtered
  InventoryLoadStatus status = InventoryLoadStatus::idle;

  const std::vector<T>& items() const { return *rows; }

  bool loadFailed() const {
    return status == InventoryLoadStatus::failed || status == InventoryLoadStatus::refused;
  }
};

}  // namespace talvaris
