// The customer cases' root-scope bindings: both store ports over the backend client, the conversion rule
// (the projects module open and "projects.manage"), and a saver of downloaded case files through the
// platform's save dialog under a safe suggested name.
//
//   std::vector<kit::Override> overrides = talvaris::customer_cases::customerCaseBindings();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/ref.h"

namespace kit {
class FilePicker;
}

namespace talvaris::customer_cases {

std::vector<kit::Override> customerCaseBindings();

// Offers the bytes under kit::safeFileName(name, "dokument"); a cancelled dialog saves nothing.
kit::Future<void> saveCaseFile(std::shared_ptr<kit::FilePicker> picker, std::string name, std::string bytes);

}  // namespace talvaris::customer_cases
