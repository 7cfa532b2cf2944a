#pragma once

#include <QLoggingCategory>

// One logging category per layer. All are silent by default; QT_LOGGING_RULES
// ("omnivel.*=true", "omnivel.device.debug=true") or the program's --verbose switch them on.
Q_DECLARE_LOGGING_CATEGORY(lcConfig) // omnivel.config: configuration files read and written
