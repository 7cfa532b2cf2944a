/*
 * Defines the logging categories of the device code; by default messages below critical level are
 * switched off.
 */
#include "device/DeviceLog.h"

Q_LOGGING_CATEGORY(lcDevice, "omnivel.device", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcTransfer, "omnivel.transfer", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcUpdate, "omnivel.update", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSimulator, "omnivel.simulator", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcBridge, "omnivel.bridge", QtCriticalMsg)
