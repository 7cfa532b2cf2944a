#include "device/HidBackend.h"

#include "device/HidApiBackend.h"
#include "device/SimulatedBackend.h"

#include "device/DeviceLog.h"

std::unique_ptr<HidBackend> CreateHidBackend()
{
    const QString simulator = qEnvironmentVariable("OMNIVEL_SIMULATOR");
    if (simulator.isEmpty() || simulator == QLatin1String("0"))
        return std::make_unique<HidApiBackend>();
    if (auto backend = CreateSimulatedBackend(simulator))
        return backend;
    qCWarning(lcDevice) << "OMNIVEL_SIMULATOR=" << simulator << "is not one of 1, app, bootloader, old; using app";
    return CreateSimulatedBackend(QStringLiteral("app"));
}
