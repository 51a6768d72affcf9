// The resources module's entry: its definition and sidebar item, the workspace at "/resources" and
// "/resources/:resourceId", its two stores over the backend client, the resources linked to a project
// (section "project_resource_references" of the project page) or a worker ("worker_resource_references" in
// the links slot of the worker's card) and the bindings that open a linked project
// or a resource and show a service-specialized resource as its device page. The device page's section
// "resource_identity" (the resource a device is, read-only for a person without its rights) goes into the
// device page's slot.
//
//   entries.push_back(talvaris::resources::moduleEntry());
#pragma once

#include <memory>

#include "src/module_entry/module_entry.h"

namespace talvaris {
namespace devices {
class DeviceDetailsSection;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::resources {

ModuleEntry moduleEntry();
// "resource_identity" of the resources module, sort order 50.
std::shared_ptr<const devices::DeviceDetailsSection> resourceDeviceDetailsSection();

}  // namespace talvaris::resources
