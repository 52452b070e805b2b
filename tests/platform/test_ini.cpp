#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini/ini.h"
#include "tests/support/plugin_host.h"

namespace {

TEST(Ini, ReadsWithProfileSemantics) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/a.ini";
    support::WriteFile(
        file, "; comment\r\n[Other]\r\nIsDebug=9\r\n[ default ]\r\n  isdebug =  1 \r\nQuoted=\" 1\"\r\n");
    ini::TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Default", "IsDebug", "0"), "1");
    EXPECT_EQ(ini.ReadString("DEFAULT", "quoted", ""), " 1");
    EXPECT_EQ(ini.ReadString("Default", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "IsDebug", "0"), "0");
}

TEST(Ini, ReadNeverCreatesTheFile) {
    support::TempDir dir;
    ini::TIniFile ini(dir.Path() + "/none.ini");
    EXPECT_EQ(ini.ReadString("Default", "IsDebug", "0"), "0");
    EXPECT_FALSE(std::filesystem::exists(ini.FileName()));
}

TEST(Ini, WriteKeepsOtherLinesAndReplacesTheEntry) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/a.ini";
    ini::TIniFile ini(file);
    ini.WriteString("Default", "IsDebug", "1");
    EXPECT_EQ(support::ReadFile(file), "[Default]\r\nIsDebug=1\r\n");

    support::WriteFile(file, "; keep me\n[Default]\nisdebug=0\nOther=x\n\n[Next]\nA=1\n");
    ini.WriteString("DEFAULT", "IsDebug", "1");
    ini.WriteString("Next", "B", "2");
    ini.WriteString("New", "C", "3");
    EXPECT_EQ(
        support::ReadFile(file),
        "; keep me\r\n[Default]\r\nIsDebug=1\r\nOther=x\r\n\r\n[Next]\r\nA=1\r\nB=2\r\n[New]\r\nC=3\r\n");
}

}  // namespace
