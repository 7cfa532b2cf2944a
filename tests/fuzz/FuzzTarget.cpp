// One libFuzzer target; OMNIVEL_FUZZ_CHECK names the check of FuzzChecks it runs.
#include "FuzzChecks.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzChecks::OMNIVEL_FUZZ_CHECK(data, size);
}
