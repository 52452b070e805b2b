// JPEG pictures for the plug-in's forms layer, registered while the library is loaded as its toolkit did.
// Nothing in the plug-in reads a picture itself.

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/forms/picture.h"

namespace ems {
namespace {

struct TJpegError {
    jpeg_error_mgr Manager;  // first: libjpeg hands back its address
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    info->err->format_message(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// libjpeg leaves by longjmp on a bad file: nothing with a destructor may live in this frame.
bool Decode(std::FILE* file, QImage& image, std::string& message) {
    jpeg_decompress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = ErrorExit;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        message = error.Message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

QImage ReadJpeg(const std::string& fileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
    if (!file) throw std::runtime_error("无法打开图片文件 " + fileName);
    QImage image;
    std::string message;
    if (!Decode(file.get(), image, message)) throw std::runtime_error("JPEG 图片无法读取: " + message);
    return image;
}

__attribute__((constructor)) void RegisterJpeg() {
    try {
        forms::RegisterFileFormat("jpg", "JPEG Image File", ReadJpeg);
        forms::RegisterFileFormat("jpeg", "JPEG Image File", ReadJpeg);
    } catch (...) {
    }
}

__attribute__((destructor)) void UnregisterJpeg() { forms::UnregisterFileFormat(ReadJpeg); }

}  // namespace
}  // namespace ems
