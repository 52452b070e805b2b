#include "platform/forms/picture.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <stdexcept>

#include "platform/text/text.h"

namespace forms {
namespace {

struct TFileFormat {
    std::string Extension;  // lower case
    std::string Description;
    TGraphicReader Reader;
};

// The registry as the client sees it.
class TPictureObject final : public QObject {
    Q_OBJECT
public:
    explicit TPictureObject(QObject* parent) : QObject(parent) { setObjectName("TPicture"); }

    // A null image when the file cannot be read.
    Q_INVOKABLE QImage LoadFromFile(const QString& fileName) const {
        try {
            return LoadPicture(fileName.toStdString());
        } catch (const std::exception&) {
            return QImage();
        }
    }
};

// A library's destructor runs after the process's exit handlers when the client ends with the library loaded,
// and by then the registry is destroyed: its end is kept in a flag that nothing destroys, and whatever comes
// after it finds no registry and has nothing to undo.
constinit bool registryGone = false;

struct TRegistry {
    std::vector<TFileFormat> Formats;
    QPointer<TPictureObject> Published;
    TRegistry() = default;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry() { registryGone = true; }
};

// nullptr once the registry is destroyed.
TRegistry* Registry() {
    static TRegistry registry;
    return registryGone ? nullptr : &registry;
}

std::string ExtensionOf(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return text::LowerCase(fileName.substr(dot + 1));
}

}  // namespace

void RegisterFileFormat(const std::string& extension, const std::string& description, TGraphicReader reader) {
    TRegistry* registry = Registry();
    if (!registry) return;
    registry->Formats.push_back({text::LowerCase(extension), description, reader});
    if (!registry->Published && QCoreApplication::instance())
        registry->Published = new TPictureObject(QCoreApplication::instance());
}

void UnregisterFileFormat(TGraphicReader reader) {
    TRegistry* registry = Registry();
    if (!registry) return;
    std::erase_if(registry->Formats, [reader](const TFileFormat& format) { return format.Reader == reader; });
    if (registry->Formats.empty()) delete registry->Published.data();
}

QImage LoadPicture(const std::string& fileName) {
    const std::string extension = ExtensionOf(fileName);
    if (const TRegistry* registry = Registry())
        for (const TFileFormat& format : registry->Formats)
            if (format.Extension == extension) return format.Reader(fileName);
    throw std::runtime_error("未知的图片文件扩展名 (." + extension + ")");
}

}  // namespace forms

#include "picture.moc"
