// InventoryListState: what an inventory list controller publishes: the rows that pass its search and how
// the last load of the active organization ended.
#pragma once

#include <vector>

namespace talvaris {

enum class InventoryLoadStatus {
  idle,     // no organization workspace is active
  loading,  // a load runs (rows of an earlier load of the same organization may show)
  ready,
  refused,  // the acting person may not read the inventory
  failed,   // the read failed
};

template <class T>
struct InventoryListState {
  std::vector<T> items;  // filtered by the controller's search
  InventoryLoadStatus status = InventoryLoadStatus::idle;

  bool loadFailed() const {
    return status == InventoryLoadStatus::failed || status == InventoryLoadStatus::refused;
  }
};

}  // namespace talvaris
