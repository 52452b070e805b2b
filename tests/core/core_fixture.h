#pragma once
// The core suite's fixture: a plug-in's copy of the framework with its log folder and a client database.

#include <gtest/gtest.h>

#include <string>

#include "core/hostlink.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() : app(dir.Path() + "/Zembrin"), db(dir.Path() + "/shop.db") {
        db.CreateSchema();
        core::LibraryAttach({"WmsLinkSF.ini", "WMSLog/SFLog/"});
        forms::SetApplication(&app);
        core::HostLink()->Database = &db;
    }
    ~CoreFixture() override { core::LibraryDetach(); }

    std::string Log() const {
        return support::ReadFile(dir.Path() + "/WMSLog/SFLog/" +
                                 text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log");
    }

    support::TempDir dir;
    forms::TRecordingApplication app;
    host::TSqliteDatabase db;
};
