// A part of the local stand-in backend: the demo rows it seeds into a fresh database and the calls (RPC,
// edge functions) it answers. Each area lives in areas/<name>.cpp and is listed once in
// areas/local_areas.cpp; the server runs every `seed` on a fresh database (and on --reset) and every
// `install` at each start.
//
//   talvaris::localbackend::LocalArea devicesArea() {
//     return {.name = "devices",
//             .seed = [](FakeBackend& backend) { backend.setTable("devices", rows); },
//             .install = [](FakeBackend& backend) { backend.onRpc("archive_device", ...); }};
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kit::backend::testing {
class FakeBackend;
}

namespace talvaris::localbackend {

struct LocalArea {
  std::string name;
  // Demo rows of a fresh database. An area owns the tables it sets.
  std::function<void(kit::backend::testing::FakeBackend&)> seed{};
  // RPC and function handlers; they read and write the backend's tables, never state of their own.
  std::function<void(kit::backend::testing::FakeBackend&)> install{};
};

// Every area, in the order they seed and install.
std::vector<LocalArea> localAreas();

}  // namespace talvaris::localbackend
