/*
 * Holds a folder's lock from constructor to destructor, and reads and writes the last commit's
 * generation as one line through the same descriptor.
 */
#include "core/HouseLock.h"

#include <QUuid>

#include <atomic>

namespace {

std::atomic<int>& waitMs()
{
    static std::atomic<int> ms{10000};
    return ms;
}

// A generation is a line of at most this many bytes.
constexpr int kMaxGeneration = 64;

} // namespace

const QString& HouseLock::FileName()
{
    static const QString name = QStringLiteral(".omnivel-lock");
    return name;
}

int HouseLock::WaitMs()
{
    return waitMs();
}

void HouseLock::SetWaitMs(int ms)
{
    waitMs() = ms;
}

const QString& HouseLock::Unread()
{
    // A UUID's text has no brackets or space, so this never equals a NewGeneration() result.
    static const QString unread = QStringLiteral("(not read)");
    return unread;
}

QString HouseLock::NewGeneration()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

HouseLock::HouseLock(const HouseFolder& folder, Mode mode)
{
    m_fd = folder.TakeLock(FileName(), mode == Mode::Exclusive, WaitMs(), &m_problem);
}

HouseLock::~HouseLock()
{
    HouseFolder::ReleaseLock(m_fd);
}

QString HouseLock::Generation() const
{
    if (m_fd < 0)
        return {};
    // Whatever follows the first newline is ignored.
    return QString::fromLatin1(HouseFolder::ReadLockMark(m_fd, kMaxGeneration + 1)).section(QLatin1Char('\n'), 0, 0);
}

bool HouseLock::SetGeneration(const QString& generation, QString* error)
{
    // With no descriptor nothing is written, so true does not prove that a mark was left.
    if (m_fd < 0)
        return true;
    // A UUID's 36 characters plus the newline take 37 bytes; longer text is cut to 63.
    const QByteArray line = generation.toLatin1().left(kMaxGeneration - 1) + '\n';
    QString why;
    if (!HouseFolder::WriteLockMark(m_fd, line, &why)) {
        if (error)
            *error = QStringLiteral("%1 cannot be written (%2)").arg(FileName(), why);
        return false;
    }
    return true;
}
