#include "host/hostservices.h"

#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/forms/listview.h"
#include "platform/text/text.h"

namespace host {
namespace {

// A CSV field: quoted when it holds a separator, a quote or a line break, inner quotes doubled.
std::string CsvField(const QString& value) {
    const std::string utf8 = value.toStdString();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A new file name of the folder: "ListExport-yyyymmddhhnnss.csv", numbered when that name is taken.
std::string NewExportFile(const std::string& folder) {
    const std::string stem = folder + "/ListExport-" + text::FormatDateTime("yyyymmddhhnnss", text::Now());
    std::string name = stem + ".csv";
    // A folder the file system refuses is no exception here: writing the file then says so.
    std::error_code error;
    for (int n = 2; std::filesystem::exists(name, error); ++n) name = stem + "-" + text::IntToStr(n) + ".csv";
    return name;
}

}  // namespace

void TSupportLibrary::ExportList(TApplication* application, forms::TListView* listView) {
    const std::string file = NewExportFile(folder_);
    Calls.push_back({application, listView, file});
    // The list is the plug-in's own class; only its Qt base is read.
    const QTreeWidget* tree = listView;
    if (!tree) return;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("无法写入导出文件 " + text::FromUtf8(file));
    out << "\xEF\xBB\xBF";
    for (int c = 0; c < tree->columnCount(); ++c)
        out << (c ? "," : "") << CsvField(tree->headerItem()->text(c));
    out << "\r\n";
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
        for (int c = 0; c < tree->columnCount(); ++c)
            out << (c ? "," : "") << CsvField(tree->topLevelItem(r)->text(c));
        out << "\r\n";
    }
    out.close();
    if (!out) throw std::runtime_error("无法写入导出文件 " + text::FromUtf8(file));
    if (application) application->MessageBox("列表已导出到 " + text::FromUtf8(file), "提示", forms::MB_OK);
}

HostSupport* TServicesObject::LoadSupport(const std::string& libraryFileName) {
    Loads.push_back(libraryFileName);
    return HasSupport && libraryFileName == "Vospelt.dll" ? &support_ : nullptr;
}

}  // namespace host
