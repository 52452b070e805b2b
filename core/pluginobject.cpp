/*
 * Logs UTF-8 text after its caption, converted to system text, only while IsDebug is on.
 */
#include "core/pluginobject.h"

#include "platform/text/text.h"

namespace core {

void TPluginObject::DebugLogUtf8(const std::string& caption, const std::string& utf8) const {
    if (IsDebug) WriteDebugLog(caption + text::FromUtf8(utf8));
}

}  // namespace core
