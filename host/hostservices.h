#pragma once
// The client's services object and the support library it hands out. The support library's list export
// writes the list's columns and rows to a CSV file in the program folder and tells the user where; every
// call is recorded so a test sees what the plug-in passed.

#include <string>
#include <vector>

#include "core/client.h"

namespace host {

class TSupportLibrary final : public HostSupport {
public:
    // Export files go into this folder.
    explicit TSupportLibrary(std::string folder) : folder_(std::move(folder)) {}

    void Reserved1() override {}
    // UTF-8 with a byte-order mark, so a spreadsheet reads the Chinese text; one line of captions, then one
    // line per row. Raises when the file cannot be written.
    void ExportList(TApplication* application, forms::TListView* listView) override;

    struct TCall {
        TApplication* Application;
        forms::TListView* List;
        std::string File;  // the file written
    };
    std::vector<TCall> Calls;

private:
    std::string folder_;
};

class TServicesObject final : public HostServices {
public:
    // Gives the support library for "Vospelt.dll", nothing for any other name.
    explicit TServicesObject(std::string folder) : support_(std::move(folder)) {}

    HostSupport* LoadSupport(const std::string& libraryFileName) override;

    TSupportLibrary& Support() { return support_; }
    std::vector<std::string> Loads;  // the names asked for, in order
    bool HasSupport = true;          // false: the client's support library is not there

private:
    TSupportLibrary support_;
};

}  // namespace host
