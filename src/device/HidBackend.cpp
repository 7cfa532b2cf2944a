/*
 * Chooses between the real devices and the simulated controller by the mode text. A mode that is
 * not recognised is retried as the app simulator, so a mistyped value does not reach real
 * hardware.
 */
#include "device/HidBackend.h"

#include "device/HidApiBackend.h"
#include "device/SimulatedBackend.h"

#include "device/DeviceLog.h"

std::unique_ptr<HidBackend> CreateHidBackend()
{
    return CreateHidBackend(qEnvironmentVariable("OMNIVEL_SIMULATOR"));
}

std::unique_ptr<HidBackend> CreateHidBackend(const QString& simulator)
{
    if (simulator.isEmpty() || simulator == QLatin1String("0"))
        return std::make_unique<HidApiBackend>();
    QString error;
    // A null backend with an error text is handled apart from a null backend without one, which
    // means an unknown mode.
    if (auto backend = CreateSimulatedBackend(simulator, &error))
        return backend;
    if (!error.isEmpty()) {
        // Its memory cannot be kept: no simulated controller is attached at all.
        qCWarning(lcSimulator) << error;
        return std::make_unique<SimulatedHidBackend>();
    }
    qCWarning(lcDevice) << "OMNIVEL_SIMULATOR=" << simulator << "is not one of 1, app, bootloader, old; using app";
    return CreateHidBackend(QStringLiteral("app"));
}
