#include "core/Log.h"

// QtCriticalMsg: nothing below critical is written unless the rules ask for it.
Q_LOGGING_CATEGORY(lcConfig, "omnivel.config", QtCriticalMsg)
