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

std::vector<TFileFormat>& Formats() {
    static std::vector<TFileFormat> formats;
    return formats;
}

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

QPointer<TPictureObject>& Published() {
    static QPointer<TPictureObject> object;
    return object;
}

std::string ExtensionOf(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return text::LowerCase(fileName.substr(dot + 1));
}

}  // namespace

void RegisterFileFormat(const std::string& extension, const std::string& description, TGraphicReader reader) {
    Formats().push_back({text::LowerCase(extension), description, reader});
    if (!Published() && QCoreApplication::instance())
        Published() = new TPictureObject(QCoreApplication::instance());
}

void UnregisterFileFormat(TGraphicReader reader) {
    std::erase_if(Formats(), [reader](const TFileFormat& format) { return format.Reader == reader; });
    if (Formats().empty()) delete Published().data();
}

std::vector<std::string> FileFormats() {
    std::vector<std::string> extensions;
    for (const TFileFormat& format : Formats()) extensions.push_back(format.Extension);
    return extensions;
}

QImage LoadPicture(const std::string& fileName) {
    const std::string extension = ExtensionOf(fileName);
    for (const TFileFormat& format : Formats())
        if (format.Extension == extension) return format.Reader(fileName);
    throw std::runtime_error("未知的图片文件扩展名 (." + extension + ")");
}

}  // namespace forms

#include "picture.moc"
