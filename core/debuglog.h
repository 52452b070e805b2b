#pragma once
// The plug-in's debug log: the day's file in its log folder and the debug switch of its ini file.

#include <string>

namespace core {

// Appends "hh:nn:ss:zzz:" + text + CR LF to the day's file of the plug-in's log folder. A log that cannot be
// written never changes what an operation does, so file errors stay here.
void WriteDebugLog(const std::string& text);

// True exactly when "IsDebug" of section "Default" in the plug-in's ini file reads "1".
bool LoadDebugFlag();

}  // namespace core
