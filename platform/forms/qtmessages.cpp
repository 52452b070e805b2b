#include "platform/forms/qtmessages.h"

#include <QString>
#include <cstring>

namespace forms {
namespace {

QtMessageHandler before = nullptr;

void DropNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!IsQtPlatformNoise(type, context.category, message)) before(type, context, message);
}

}  // namespace

bool IsQtPlatformNoise(QtMsgType type, const char* category, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg) return false;
    if (category && std::strncmp(category, "qt.qpa.", 7) == 0) return true;
    // "This plugin does not support propagateSizeHints()", "... raise()", and the runtime folder's
    // "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ..." and its owner and permission checks.
    return message.startsWith(QLatin1String("This plugin does not support ")) ||
           message.startsWith(QLatin1String("QStandardPaths: "));
}

void DropQtPlatformNoise() { before = qInstallMessageHandler(DropNoise); }

}  // namespace forms
