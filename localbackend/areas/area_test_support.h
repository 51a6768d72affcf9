// What the stand-in's area tests share: a fake backend holding some of the areas, and signing in on the
// wire as one of the demo people.
//
//   talvaris::localbackend::installLocalAreas(*world.backend, {"accounts", "devices"});
//   talvaris::localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test",
//   "demo-owner-1");
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// Seeds and installs the named areas, in the order the stand-in lists them.
inline void installLocalAreas(kit::backend::testing::FakeBackend& backend,
                              std::initializer_list<std::string_view> names) {
  for (LocalArea& area : localAreas()) {
    if (std::find(names.begin(), names.end(), area.name) == names.end()) continue;
    area.seed(backend);
    area.install(backend);
  }
}

// Signs in through the client's auth on the fake backend; a refusal fails the test.
inline void signInOnTheWire(kit::backend::Client& client, kit::ManualEventLoop& loop, const char* email,
                            const char* password) {
  auto signedIn = client.auth().signInWithPassword(email, password);
  loop.runUntilIdle();
  ASSERT_TRUE(signedIn.hasValue()) << email;
}

}  // namespace talvaris::localbackend
