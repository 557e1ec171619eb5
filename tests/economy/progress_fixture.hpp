#pragma once
#include <cstdint>

#include "engine/runtime/clock.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_services.hpp"

namespace progress_testing {

using testing_support::kJan2026;

// A fresh install: empty stores in memory with the preference cipher on (as the game stores),
// clocks standing still at local time two hours ahead of UTC, and the engine of a new run whose
// game time the test may set.
class ProgressTest : protected testing_support::TestServices, public testing_support::EngineTest {
  protected:
    ProgressTest() : TestServices(kJan2026, 2 * 3600) { InstallServices(engine); }

    void SetGameTime(double seconds) { engine.clock().time = seconds; }
};

}  // namespace progress_testing
