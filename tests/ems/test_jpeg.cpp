// The JPEG support the EMS plug-in registers with its forms layer at load, read through the loaded library.

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <string>

#include "tests/support/plugin_host.h"

namespace {

// A width x height picture of one colour, written through libjpeg.
void WriteJpeg(const std::string& path, int width, int height, unsigned char r, unsigned char g,
               unsigned char b) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::string row;
    for (int x = 0; x < width; ++x) row += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

QImage LoadThroughThePlugin(QObject* picture, const std::string& path) {
    QImage image;
    EXPECT_TRUE(QMetaObject::invokeMethod(picture, "LoadFromFile", Q_RETURN_ARG(QImage, image),
                                          Q_ARG(QString, QString::fromStdString(path))));
    return image;
}

TEST(EmsJpeg, TheLoadedPluginReadsJpegFilesAndOnlyWhileLoaded) {
    support::PluginHost h("WmsLinkEMS");
    const std::string path = h.Dir() + "/logo.JPG";
    WriteJpeg(path, 16, 8, 200, 40, 40);

    QObject* picture = QCoreApplication::instance()->findChild<QObject*>("TPicture");
    ASSERT_NE(picture, nullptr) << "the plug-in registered its picture formats";
    const QImage image = LoadThroughThePlugin(picture, path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(image.height(), 8);
    const QColor pixel = image.pixelColor(5, 3);
    EXPECT_NEAR(pixel.red(), 200, 6);
    EXPECT_NEAR(pixel.green(), 40, 6);
    EXPECT_NEAR(pixel.blue(), 40, 6);

    // A file that is not a JPEG is refused, not half read.
    support::WriteFile(h.Dir() + "/broken.jpg", "not a picture");
    EXPECT_TRUE(LoadThroughThePlugin(picture, h.Dir() + "/broken.jpg").isNull());

    h.Unload();
    EXPECT_EQ(QCoreApplication::instance()->findChild<QObject*>("TPicture"), nullptr);
}

TEST(EmsJpeg, NoOtherPluginBringsPictureFormats) {
    support::PluginHost h("WmsLinkHT");
    EXPECT_EQ(QCoreApplication::instance()->findChild<QObject*>("TPicture"), nullptr);
}

}  // namespace
