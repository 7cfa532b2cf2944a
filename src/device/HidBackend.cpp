#include "device/HidBackend.h"

#include "device/HidApiBackend.h"
#include "device/SimulatedBackend.h"

#include <cstdio>

std::unique_ptr<HidBackend> CreateHidBackend()
{
    const QString simulator = qEnvironmentVariable("OMNIVEL_SIMULATOR");
    if (simulator.isEmpty() || simulator == QLatin1String("0"))
        return std::make_unique<HidApiBackend>();
    if (auto backend = CreateSimulatedBackend(simulator))
        return backend;
    std::fprintf(stderr, "Omnivel: OMNIVEL_SIMULATOR=%s is not one of 1, app, bootloader, old; using app\n",
                 qPrintable(simulator));
    return CreateSimulatedBackend(QStringLiteral("app"));
}
