#pragma once

#include <QLoggingCategory>

// The device layer's logging categories, silent by default (see core/Log.h).
Q_DECLARE_LOGGING_CATEGORY(lcDevice)    // omnivel.device: detection, opening, link losses
Q_DECLARE_LOGGING_CATEGORY(lcTransfer)  // omnivel.transfer: what each transfer came to
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)    // omnivel.update: the firmware update's phases
Q_DECLARE_LOGGING_CATEGORY(lcSimulator) // omnivel.simulator: the simulated controller
Q_DECLARE_LOGGING_CATEGORY(lcBridge)    // omnivel.bridge: the hub bridge (broker, topics, commands)
