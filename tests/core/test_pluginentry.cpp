/*
 * Follows a plug-in from load to unload: Attach makes the host link and the single object,
 * BindClient hands over the client's own objects, and Detach frees the object and the link and
 * puts the earlier application back. The object used here counts its constructions and
 * destructions and can be told to throw while being made. All of this state is static or global,
 * so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/pluginentry.h"
#include "core/pluginobject.h"

namespace {

// A plug-in object that counts its lives.
class TCountedImpl final : public core::TPluginObject {
public:
    // Static because the entry makes the object itself, and because the counts must still be
    // readable after the object is gone.
    static inline int made = 0, destroyed = 0;
    static inline bool failToMake = false;

    TCountedImpl() {
        // Throws before the count. C++ runs no destructor for an object whose constructor threw,
        // so a failed attempt changes neither counter.
        if (failToMake) throw std::runtime_error("cannot make the object");
        ++made;
    }
    ~TCountedImpl() { ++destroyed; }

    void Init(TApplication*, HostDatabase*, std::int32_t, HostSession*, HostServices*) override {}
    forms::TForm* ShowSettings() override { return nullptr; }
    bool SubmitStockIn(std::int32_t) override { return false; }
    bool CancelStockIn(std::int32_t) override { return false; }
    void QueryStockInStatus(std::int32_t) override {}
    bool CheckStockInAudit(std::int32_t) override { return false; }
    bool SubmitTrade(std::int32_t) override { return false; }
    bool CancelTrade(std::int32_t) override { return false; }
    void QueryTradeStatus(std::string) override {}
    bool DeliverTrade(std::int32_t) override { return false; }
    void TrackTradeStatus(std::int32_t) override {}
    bool SubmitStockOut(std::int32_t) override { return false; }
    void QueryStockOutStatus(std::int32_t) override {}
    bool CheckStockOutAudit(std::int32_t) override { return false; }
    bool CancelStockOut(std::int32_t) override { return false; }
};

using Entry = core::TPluginEntry<TCountedImpl>;

class PluginEntry : public ::testing::Test {
protected:
    void SetUp() override {
        TCountedImpl::made = TCountedImpl::destroyed = 0;
        TCountedImpl::failToMake = false;
        // This is the application in place when Attach runs, and so the one Detach has to bring
        // back.
        forms::SetApplication(&atLoad_);
    }
    void TearDown() override {
        // Needed when a test stops early at a fatal assertion, since the entry's object would
        // otherwise live on into the next test. After a test that detached by itself it has no
        // effect.
        Entry::Detach();
        forms::SetApplication(nullptr);
    }

    forms::TRecordingApplication atLoad_{"/opt/shop/Loader"};
    forms::TRecordingApplication client_{"/opt/shop/Zembrin"};
};

TEST_F(PluginEntry, OneObjectFromLoadToUnloadAndTheApplicationPutBack) {
    Entry::Attach({"WmsLinkHT.ini", "WMSLog/HTLog/"});
    IDodUvef* object = Entry::Object();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Entry::Object(), object);
    EXPECT_EQ(TCountedImpl::made, 1);
    ASSERT_NE(core::HostLink(), nullptr);
    // Attach creates the link with no database in it; the client's pointers arrive with
    // BindClient.
    EXPECT_EQ(core::HostLink()->Database, nullptr);
    EXPECT_STREQ(core::PluginWords().IniName, "WmsLinkHT.ini");

    HostSession session;
    core::BindClient(&client_, nullptr, 7, &session, nullptr);
    EXPECT_EQ(forms::CurrentApplication(), &client_);
    EXPECT_EQ(core::HostLink()->Reserved, 7);
    EXPECT_EQ(core::HostLink()->Session, &session);
    EXPECT_EQ(Entry::Object(), object);

    Entry::Detach();
    EXPECT_EQ(TCountedImpl::destroyed, 1);
    EXPECT_EQ(Entry::Object(), nullptr);
    EXPECT_EQ(core::HostLink(), nullptr);
    // Back to the application from load time, although client_ was bound in between.
    EXPECT_EQ(forms::CurrentApplication(), &atLoad_);

    Entry::Detach();
    EXPECT_EQ(TCountedImpl::destroyed, 1) << "freed exactly once";
}

TEST_F(PluginEntry, AnObjectThatCannotBeMadeLetsNothingOutOfTheLoad) {
    TCountedImpl::failToMake = true;
    // The exception has to end inside Attach. What remains is a link without an object, so a
    // caller must be ready for a null Object() after loading.
    EXPECT_NO_THROW(Entry::Attach({"WmsLinkHT.ini", "WMSLog/HTLog/"}));
    EXPECT_EQ(Entry::Object(), nullptr);
    EXPECT_NE(core::HostLink(), nullptr);
    // Detach must also cope with this half-made state, where there is a link to free but no
    // object.
    EXPECT_NO_THROW(Entry::Detach());
    EXPECT_EQ(TCountedImpl::destroyed, 0);
}

}  // namespace
