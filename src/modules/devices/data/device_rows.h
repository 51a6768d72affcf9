// Devices from backend rows.
//
//   talvaris::devices::Device d = talvaris::devices::deviceFromRow(row, "devices[0]");  // unknown status:
//   active
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/modules/devices/model/device.h"

namespace talvaris::devices {

// An unrecognised status reads as active; the two day columns as local midnight.
Device deviceFromRow(const kit::Json& row, std::string_view context);

}  // namespace talvaris::devices
