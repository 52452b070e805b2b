#pragma once
// The TTX settings window opened through the real plug-in (tests/support/settings_fixture.h).

#include "tests/support/settings_fixture.h"

namespace ttxtest {

class TtxSettings : public support::SettingsWindowTest {
protected:
    TtxSettings() : SettingsWindowTest("WmsLinkTTX") {}
};

}  // namespace ttxtest
