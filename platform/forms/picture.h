#pragma once
// Picture files of the forms layer: readers registered by file extension, as a plug-in's toolkit registers
// the formats it brings when the library loads. While a reader is registered the registry is also published
// on the application object as the child "TPicture" with the invokable LoadFromFile(QString) -> QImage, so a
// client can read a picture through the forms layer of a loaded library.

#include <QImage>
#include <string>
#include <vector>

namespace forms {

// Reads the picture file; raises std::runtime_error when it is not a picture of its kind.
using TGraphicReader = QImage (*)(const std::string& fileName);

// Extensions are compared ignoring letter case, without the dot ("jpg").
void RegisterFileFormat(const std::string& extension, const std::string& description, TGraphicReader reader);
// Removes every extension of the reader. Safe in a library's destructor at the process's exit too, when the
// registry is already destroyed: there is nothing left to remove then.
void UnregisterFileFormat(TGraphicReader reader);

// Raises std::runtime_error when no reader has the file's extension, or from the reader.
QImage LoadPicture(const std::string& fileName);

}  // namespace forms
