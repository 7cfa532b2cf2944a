#include "device/HidBackend.h"

#include "device/HidApiBackend.h"
#include "device/SimulatedBackend.h"

#include <cstdio>

std::unique_ptr<HidBackend> CreateHidBackend()
{
    return CreateHidBackend(qEnvironmentVariable("OMNIVEL_SIMULATOR"));
}

std::unique_ptr<HidBackend> CreateHidBackend(const QString& simulator)
{
    if (simulator.isEmpty() || simulator == QLatin1String("0"))
        return std::make_unique<HidApiBackend>();
    QString error;
    if (auto backend = CreateSimulatedBackend(simulator, &error))
        return backend;
    if (!error.isEmpty()) {
        // Its memory cannot be kept: no simulated controller is attached at all.
        std::fprintf(stderr, "Omnivel simulator: %s\n", qPrintable(error));
        return std::make_unique<SimulatedHidBackend>();
    }
    std::fprintf(stderr, "Omnivel: OMNIVEL_SIMULATOR=%s is not one of 1, app, bootloader, old; using app\n",
                 qPrintable(simulator));
    return CreateHidBackend(QStringLiteral("app"));
}
