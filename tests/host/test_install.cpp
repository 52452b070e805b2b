// The install step: cmake --install lays out the client's program folder from the build, stripped of debug
// information, and the installed wmshost runs every plug-in from it.

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/plugin_host.h"

namespace {

// The section names of a 64-bit ELF file; empty when it is not one.
std::set<std::string> SectionNames(const std::string& file) {
    const std::string bytes = support::ReadFile(file);
    Elf64_Ehdr header;
    if (bytes.size() < sizeof header || bytes.compare(0, SELFMAG, ELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64)
        return {};
    std::memcpy(&header, bytes.data(), sizeof header);
    auto section = [&](size_t i) {
        Elf64_Shdr s{};
        const size_t at = header.e_shoff + i * header.e_shentsize;
        if (at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    std::set<std::string> out;
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const size_t at = names.sh_offset + section(i).sh_name;
        if (at < bytes.size()) out.insert(bytes.c_str() + at);
    }
    return out;
}

TEST(Install, LaysOutAStrippedProgramFolderThePluginsRunFrom) {
    support::TempDir dir;
    const std::string folder = dir.Path() + "/client";
    support::TCommandResult install = support::RunCommand(std::string(WMS_CMAKE_COMMAND) + " --install " +
                                                          WMS_BUILD_DIR + " --prefix " + folder + " 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;

    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"Update", "WmsLinkEMS.so", "WmsLinkHT.so", "WmsLinkSF.so",
                                            "WmsLinkTTX.so", "wms_fakes", "wmshost"}));
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const std::set<std::string> sections = SectionNames(folder + "/" + file);
        ASSERT_FALSE(sections.empty());
        EXPECT_FALSE(sections.count(".debug_info"));
        EXPECT_FALSE(sections.count(".symtab"));
    }

    // The installed stand-in finds the plug-ins beside itself; a stripped plug-in still exports its entry.
    const std::string wmshost = folder + "/wmshost";
    ASSERT_EQ(support::RunCommand(wmshost + " --create --db " + folder + "/shop.db 2>&1").status, 0);
    for (const char* plugin : {"WmsLinkSF", "WmsLinkHT", "WmsLinkEMS", "WmsLinkTTX"}) {
        SCOPED_TRACE(plugin);
        support::TCommandResult run = support::RunCommand(wmshost + " " + plugin + " GetInfoText 2>&1");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.rfind("info: ", 0), 0u) << run.out;
    }
}

}  // namespace
