/*
 * Serves a list of thumbnails while pool threads decode them. SetFiles creates a Batch and starts
 * workers; each picks a row under the batch's mutex, decodes it without the lock and posts the
 * result to decoded(), which stores it on the model's own thread and signals the view. Asking for
 * the picture of a pending row moves that row forward. The workers touch only the Batch, never the
 * model's vectors, and each new list gets a new Batch, so late results are recognised by their
 * pointer.
 */
#include "ui/rooms/ThumbnailModel.h"

#include "core/PictureFile.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>

// What the workers share with the model for one folder's list.
struct TThumbnailModel::Batch {
    // Not changed once workers run, which is why they read it without the lock.
    QStringList files;
    // Atomic, because workers also use this and the byte count outside the mutex.
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> prefetchedBytes{0};
    std::mutex mutex;
    std::vector<int> wanted;          // rows a view asked for; the last asked first
    std::vector<unsigned char> taken; // decoding started or done
    int nextInOrder = 0;
    // Jobs handed to the pool that have not ended yet; guarded by the mutex.
    int workers = 0;
};

// The clamp gives one to three threads: 8 reported cores give 7, cut to 3, and a single core gives
// 0, raised to 1.
TThumbnailModel::TThumbnailModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Leave the interface thread a core of its own where there are few.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
    m_pool.setExpiryTimeout(2000);
}

TThumbnailModel::~TThumbnailModel()
{
    if (m_batch)
        m_batch->cancelled = true;
    // A worker may be inside one decode; after this none can post to us any more.
    m_pool.waitForDone();
}

// The old workers are not waited for: they keep their own Batch alive and end after the decode
// they are in. The new jobs may queue behind them in the pool.
void TThumbnailModel::SetFiles(const QStringList& files)
{
    if (m_batch)
        m_batch->cancelled = true;
    beginResetModel();
    m_files = files;
    m_thumbnails.assign(static_cast<std::size_t>(files.size()), QImage());
    m_states.assign(static_cast<std::size_t>(files.size()), Pending);
    m_readyCount = 0;
    m_failedCount = 0;
    m_batch = std::make_shared<Batch>();
    m_batch->files = files;
    m_batch->taken.assign(static_cast<std::size_t>(files.size()), 0);
    endResetModel();
    // With no rows, decoded() would never run, so completion is announced here.
    if (files.isEmpty())
        emit completed();
    else
        startWorkers();
}

// No row is Pending here, so data() never calls request(), which would index the empty taken list
// of this batch.
void TThumbnailModel::SetImages(const std::vector<QImage>& images)
{
    if (m_batch)
        m_batch->cancelled = true;
    beginResetModel();
    m_files = QStringList(static_cast<qsizetype>(images.size()), QString());
    m_thumbnails = images;
    m_states.assign(images.size(), Ready);
    m_readyCount = static_cast<int>(images.size());
    m_failedCount = 0;
    // A fresh batch, so that what a worker of the last folder still posts is dropped.
    m_batch = std::make_shared<Batch>();
    endResetModel();
    emit completed();
}

// Blocks for as long as the running decodes take. Rows not decoded stay Pending, and since the
// batch stays cancelled, only a new SetFiles gets decoding going again.
void TThumbnailModel::StopDecoding()
{
    if (m_batch)
        m_batch->cancelled = true;
    // Nothing the picker started outlives it: the workers finish the decode they are in and
    // their threads end (waitForDone also ends the idle ones).
    m_pool.waitForDone();
}

QString TThumbnailModel::FileAt(int row) const
{
    return row >= 0 && row < m_files.size() ? m_files.at(row) : QString();
}

int TThumbnailModel::StateAt(int row) const
{
    return row >= 0 && row < m_files.size() ? static_cast<int>(m_states[static_cast<std::size_t>(row)]) : static_cast<int>(Failed);
}

int TThumbnailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_files.size());
}

// Reading the picture of a Pending row also requests its decoding. The view gets an empty value
// until dataChanged makes it ask again.
QVariant TThumbnailModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_files.size())
        return {};
    switch (role) {
    case Qt::DecorationRole: {
        const QImage& thumbnail = m_thumbnails[static_cast<std::size_t>(row)];
        if (m_states[static_cast<std::size_t>(row)] == Pending)
            request(row);
        return thumbnail.isNull() ? QVariant() : QVariant::fromValue(thumbnail);
    }
    case Qt::ToolTipRole:
        return QFileInfo(m_files.at(row)).fileName();
    case PathRole:
        return m_files.at(row);
    case StateRole:
        return static_cast<int>(m_states[static_cast<std::size_t>(row)]);
    default:
        return {};
    }
}

void TThumbnailModel::request(int row) const
{
    {
        // The lock must be released before startWorkers, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_batch->mutex);
        if (m_batch->taken[static_cast<std::size_t>(row)])
            return;
        m_batch->wanted.push_back(row);
    }
    // Needed even after the first start, because workers leave once the prefetch budget is spent.
    startWorkers();
}

void TThumbnailModel::startWorkers() const
{
    std::shared_ptr<Batch> batch = m_batch;
    auto* self = const_cast<TThumbnailModel*>(this);
    std::lock_guard<std::mutex> lock(batch->mutex);
    while (batch->workers < m_pool.maxThreadCount()) {
        ++batch->workers;
        m_pool.start([self, batch] { work(self, batch); });
    }
}

void TThumbnailModel::work(TThumbnailModel* model, std::shared_ptr<Batch> batch)
{
    const int count = static_cast<int>(batch->files.size());
    for (;;) {
        int row = -1;
        {
            std::lock_guard<std::mutex> lock(batch->mutex);
            // With 4, 9, 9 waiting, 9 is decoded first, the second 9 is skipped as taken, and 4
            // follows.
            while (!batch->wanted.empty() && row < 0) {
                const int wanted = batch->wanted.back();
                batch->wanted.pop_back();
                if (!batch->taken[static_cast<std::size_t>(wanted)])
                    row = wanted;
            }
            // The budget limits only this in-order part, though requested rows count towards it
            // too. A full 130 by 80 picture at 3 bytes a pixel takes 392 * 80 = 31360 bytes, so it
            // lasts for about 3200 of them.
            if (row < 0 && batch->prefetchedBytes < kPrefetchBudgetBytes) {
                while (batch->nextInOrder < count && batch->taken[static_cast<std::size_t>(batch->nextInOrder)])
                    ++batch->nextInOrder;
                if (batch->nextInOrder < count)
                    row = batch->nextInOrder++;
            }
            // The count drops under the same lock that found no work. A request arriving later
            // therefore sees a free place and starts a new worker, so its row is not left waiting.
            if (row < 0 || batch->cancelled) {
                --batch->workers;
                return;
            }
            batch->taken[static_cast<std::size_t>(row)] = 1;
        }

        QImage thumbnail = PictureFile::Read(batch->files.at(row), QSize(kThumbnailWidth, kThumbnailHeight));
        // Kept small: 3 bytes a pixel unless the picture has transparency.
        if (!thumbnail.isNull())
            thumbnail = thumbnail.convertToFormat(thumbnail.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                              : QImage::Format_RGB888);
        batch->prefetchedBytes += thumbnail.sizeInBytes();
        // Back to the top rather than out, so that the exit there lowers the worker count.
        if (batch->cancelled)
            continue;
        QMetaObject::invokeMethod(
            model, [model, batch, row, thumbnail] { model->decoded(batch, row, thumbnail); }, Qt::QueuedConnection);
    }
}

void TThumbnailModel::decoded(const std::shared_ptr<Batch>& batch, int row, const QImage& thumbnail)
{
    if (batch != m_batch || row < 0 || row >= m_files.size())
        return;
    auto& state = m_states[static_cast<std::size_t>(row)];
    // A row leaves Pending once, so it is counted once and the two counts add up to the number of
    // rows.
    if (state != Pending)
        return;
    m_thumbnails[static_cast<std::size_t>(row)] = thumbnail;
    state = thumbnail.isNull() ? Failed : Ready;
    (state == Ready ? m_readyCount : m_failedCount) += 1;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DecorationRole, StateRole});
    if (IsComplete())
        emit completed();
}
