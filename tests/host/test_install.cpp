// The install step: cmake --install lays out bin/ and lib/ or the client's program folder from the build,
// stripped of debug information, and the installed wmshost runs every plug-in from it.

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/plugin_host.h"
#include "tests/support/profiles.h"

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

// Every file below the folder, by its path from there.
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

// The two layouts, each as its component installs it and as the plain install does when it is the default:
// bin/ and lib/ as GNUInstallDirs names them, or the client's program folder. Each is stripped of debug
// information, holds no fake service, and its wmshost runs every plug-in from where the layout puts them.
TEST(Install, LaysOutStrippedLayoutsThePluginsRunFrom) {
    const std::string bin = WMS_INSTALL_BINDIR, plugins = WMS_PLUGIN_INSTALL_DIR;
    std::set<std::string> gnu = {bin + "/Update", bin + "/wmshost"};
    std::set<std::string> folder = {"Update", "wmshost"};
    for (const std::string& plugin : support::BuiltPlugins()) {
        gnu.insert(plugins + "/" + plugin + ".so");
        folder.insert(plugin + ".so");
    }
    const struct {
        const char* name;
        std::string options;  // of cmake --install
        std::set<std::string> files;
        std::string wmshost, pluginFolder;
    } layouts[] = {
        {"the plain install", "", WMS_INSTALL_PROGRAM_FOLDER ? folder : gnu,
         WMS_INSTALL_PROGRAM_FOLDER ? "wmshost" : bin + "/wmshost",
         WMS_INSTALL_PROGRAM_FOLDER ? "" : plugins},
        {"bin/ and lib/", " --component gnu", gnu, bin + "/wmshost", plugins},
        {"the program folder", " --component program-folder", folder, "wmshost", ""},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        support::TempDir dir;
        const std::string prefix = dir.Path() + "/client";
        support::TCommandResult install =
            support::RunCommand(std::string(WMS_CMAKE_COMMAND) + " --install " + WMS_BUILD_DIR +
                                " --prefix " + prefix + layout.options + " 2>&1");
        ASSERT_EQ(install.status, 0) << install.out;

        const std::set<std::string> files = FilesBelow(prefix);
        EXPECT_EQ(files, layout.files);
        for (const auto& file : files) {
            SCOPED_TRACE(file);
            const std::set<std::string> sections = SectionNames(prefix + "/" + file);
            ASSERT_FALSE(sections.empty());
            EXPECT_FALSE(sections.count(".debug_info"));
            EXPECT_FALSE(sections.count(".symtab"));
        }

        // The installed stand-in finds the plug-ins; a stripped plug-in still exports its entry.
        const std::string wmshost = prefix + "/" + layout.wmshost;
        ASSERT_EQ(support::RunCommand(wmshost + " --create --db " + prefix + "/shop.db 2>&1").status, 0);
        for (const std::string& plugin : support::BuiltPlugins()) {
            SCOPED_TRACE(plugin);
            support::TCommandResult run =
                support::RunCommand(wmshost + " --db " + prefix + "/shop.db " + plugin + " GetInfoText 2>&1");
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.out.rfind("info: ", 0), 0u) << run.out;
        }
        // A name it does not know is looked for in the same folder, which the usage error names.
        const std::string where = layout.pluginFolder.empty() ? prefix : prefix + "/" + layout.pluginFolder;
        support::TCommandResult unknown =
            support::RunCommand(wmshost + " --db " + prefix + "/shop.db WmsLinkXX GetInfoText 2>&1");
        EXPECT_EQ(unknown.status, 2) << unknown.out;
        EXPECT_NE(unknown.out.find("no plug-in WmsLinkXX in " + where), std::string::npos) << unknown.out;
        EXPECT_NE(unknown.out.find("(there are " + support::BuiltPluginList() + ")"), std::string::npos)
            << unknown.out;
    }
}

}  // namespace
