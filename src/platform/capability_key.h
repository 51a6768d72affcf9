// CapabilityKey: the key of one member capability ("devices.view") as a typed constant. Each module
// declares its own keys once (`devices::kViewCapability`); code passes the constant, and the text appears
// only in that declaration. Permission checks take it where they take the key's text.
//
//   inline constexpr talvaris::CapabilityKey kViewCapability{"devices.view"};
//   personCanPerformOrganizationCapability(devices::kViewCapability, granted, role);
#pragma once

#include <string>
#include <string_view>

namespace talvaris {

class CapabilityKey {
 public:
  explicit constexpr CapabilityKey(const char* key) : key_(key) {}

  constexpr std::string_view text() const { return key_; }
  // The catalogue's and the wire's form.
  operator std::string() const { return std::string(key_); }

  friend constexpr bool operator==(CapabilityKey a, CapabilityKey b) { return a.text() == b.text(); }

 private:
  const char* key_;
};

}  // namespace talvaris
