#pragma once
// Which of Qt's own messages reach a user of a program: the stand-in's, the updater's, the tests' and the
// benchmarks'.

#include <QtGlobal>

class QString;

namespace forms {

// Qt's remarks on its platform that tell a user nothing (a window feature the platform lacks,
// the runtime folder it picked for itself): warnings and less, by their category or text. Anything else, and
// every critical or fatal message, is not noise.
bool IsQtPlatformNoise(QtMsgType type, const char* category, const QString& message);

// Drops that noise from here on: every other message reaches the handler installed before. Called before the
// QApplication is made, whose start says the most.
void DropQtPlatformNoise();

}  // namespace forms
