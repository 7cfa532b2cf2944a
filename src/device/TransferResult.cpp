/*
 * Maps each transfer result to a fixed English word for logs and command-line output.
 */
#include "device/TransferResult.h"

QString TransferResultText(TransferResult result)
{
    switch (result) {
    case TransferResult::Done:
        return QStringLiteral("done");
    case TransferResult::NotConnected:
        return QStringLiteral("not connected");
    case TransferResult::LinkLost:
        return QStringLiteral("link lost");
    case TransferResult::Differs:
        return QStringLiteral("differs");
    case TransferResult::Refused:
        return QStringLiteral("refused");
    case TransferResult::Busy:
        return QStringLiteral("busy");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}
