#pragma once
// The EMS client with every result dialog it shows read and closed, and the checks that may ask the client
// to run its command for a bill, for the tests of the pushed states.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ems/ems_fixture.h"
#include "tests/support/shown_dialog.h"

namespace emstest {

// What one shown result dialog held.
struct TShown {
    support::ShownDialog dialog;
    support::Rows status, packages;
    bool packagePage = false;
    int page = -1;
};

class EmsStates : public emstest::EmsClient {
protected:
    void SetUp() override {
        EmsClient::SetUp();
        h.Session().SessionText = "S(1),a";
        h.App().onModal = [this](forms::TForm& form) {
            TShown shown;
            shown.dialog = support::ReadDialog(form);
            if (auto* list = form.findChild<QTreeWidget*>("lvStatus"))
                shown.status = support::TreeRows(*list);
            if (auto* list = form.findChild<QTreeWidget*>("lvPackage"))
                shown.packages = support::TreeRows(*list);
            if (auto* pages = form.findChild<QTabWidget*>("pgcIndex")) {
                shown.packagePage = pages->isTabVisible(1);
                shown.page = pages->currentIndex();
            }
            shown_.push_back(shown);
            return forms::mrClose;
        };
    }
    void NextCase() {
        h.App().boxes.clear();
        shown_.clear();
        h.Db().HostCommands().Clear();
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> texts;
        for (const auto& c : h.Db().HostCommands().Commands()) texts.push_back(c.Text);
        return texts;
    }
    std::string Shipment(int tradeId) {
        return h.Scalar(
            "select coalesce(LogisticID, 'null') || '/' || coalesce(PostID, 'null') from "
            "G_Trade_TradeList where TradeID=" +
            std::to_string(tradeId));
    }
    // One run of a check that may ask the client: its reply, what the user saw, and whether the client was
    // asked to run its command for the bill.
    struct TCheckCase {
        const char* name;
        int id;
        const char* reply;
        bool result;
        std::vector<std::string> boxes;
        bool asked;
    };
    void RunChecks(const std::string& command, bool (IDodUvef::*check)(std::int32_t),
                   const std::vector<TCheckCase>& cases) {
        for (const TCheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            NextCase();
            h.Db().HostCommands().SetReply(command, c.reply);
            EXPECT_EQ((h.Plugin().*check)(c.id), c.result);
            EXPECT_EQ(h.BoxTexts(), c.boxes);
            // The session text "S(1),a" goes escaped.
            const std::string asked =
                "Fun(" + command + "," + std::to_string(c.id) + ",S[_ZKH_]1[_YKH_][_DH_]a)";
            EXPECT_EQ(Commands(), c.asked ? std::vector<std::string>{asked} : std::vector<std::string>{});
        }
    }
    std::vector<TShown> shown_;
};

}  // namespace emstest
