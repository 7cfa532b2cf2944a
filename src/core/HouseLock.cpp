#include "core/HouseLock.h"

#include <QUuid>

#include <atomic>
#include <cerrno>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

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
#if defined(Q_OS_UNIX)
    if (m_fd < 0)
        return {};
    char buffer[kMaxGeneration + 1];
    ssize_t n;
    do {
        n = ::pread(m_fd, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return {};
    return QString::fromLatin1(buffer, n).section(QLatin1Char('\n'), 0, 0);
#else
    return {};
#endif
}

bool HouseLock::SetGeneration(const QString& generation, QString* error)
{
#if defined(Q_OS_UNIX)
    if (m_fd < 0)
        return true;
    const QByteArray line = generation.toLatin1().left(kMaxGeneration - 1) + '\n';
    ssize_t n;
    do {
        n = ::pwrite(m_fd, line.constData(), static_cast<size_t>(line.size()), 0);
    } while (n < 0 && errno == EINTR);
    if (n != line.size() || ::ftruncate(m_fd, line.size()) != 0 || ::fdatasync(m_fd) != 0) {
        if (error)
            *error = QStringLiteral("%1 cannot be written (%2)").arg(FileName(), SystemErrorText(n < 0 ? errno : EIO));
        return false;
    }
    return true;
#else
    Q_UNUSED(generation);
    Q_UNUSED(error);
    return true;
#endif
}
