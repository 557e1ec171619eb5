#include "economy/services_scope.hpp"

#include <stdexcept>

#include "economy/economy_services.hpp"
#include "framework/analytics.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/framework_hooks.hpp"

namespace {

bool g_active = false;

}  // namespace

ServicesScope::ServicesScope(const Services& services) {
    if (g_active) throw std::logic_error("services are already installed; end the other scope first");
    g_active = true;
    // The stored state, with the cipher on before anything can be written to it.
    CPlayerPrefs::SetStore(&services.prefs);
    if (services.cipher) CPlayerPrefs::SetCipherSettings(*services.cipher);
    CPlayerPrefs::useRijndael(true);
    EconomyServices::SetObscuredStore(&services.obscured);
    // The clocks.
    CUtils::SetDeviceClock(&services.deviceClock);
    EconomyServices::SetTrustedClock(&services.trustedClock);
    CUtils::SetTrustedClock(&services.trustedClock);
    CUtils::SetRunClock(services.runSeconds);
    // The framework's hooks into the layers above it.
    FrameworkHooks::adverts = services.adverts;
    Analytics::SetBackend(services.analytics);
    // Last, since it begins the run: the economy reads its stores afresh from here on.
    EconomyServices::SetEngine(&services.engine);
}

ServicesScope::~ServicesScope() {
    EconomyServices::SetEngine(nullptr);
    Analytics::SetBackend(nullptr);
    FrameworkHooks::adverts = {};
    EconomyServices::SetTrustedClock(nullptr);
    CUtils::SetRunClock({});
    CUtils::SetTrustedClock(nullptr);
    CUtils::SetDeviceClock(nullptr);
    EconomyServices::SetObscuredStore(nullptr);
    CPlayerPrefs::useRijndael(false);
    CPlayerPrefs::SetStore(nullptr);
    g_active = false;
}

bool ServicesScope::Active() {
    return g_active;
}
