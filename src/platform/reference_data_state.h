// What one reference list of a form (the customers, devices or locations to pick from) came to: the
// person may not read it, it loaded, or the read failed. A list counts only when loaded.
#pragma once

namespace talvaris {

enum class ReferenceDataState { notGranted, loaded, failure };

}  // namespace talvaris
