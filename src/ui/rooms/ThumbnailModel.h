#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <vector>

// The picture files of one folder as a list whose thumbnails are decoded off the interface
// thread: the rows a view asks for first, then the rest in order. The list is usable at
// once; each thumbnail appears when it is ready. No full-size picture is ever kept.
class TThumbnailModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1, StateRole };
    enum State { Pending = 0, Ready = 1, Failed = 2 };
    static constexpr int kThumbnailWidth = 130;
    static constexpr int kThumbnailHeight = 80;
    // Thumbnails decoded ahead of the view stop at this much memory; rows the view shows
    // are always decoded.
    static constexpr qint64 kPrefetchBudgetBytes = 96LL * 1024 * 1024;

    explicit TThumbnailModel(QObject* parent = nullptr);
    ~TThumbnailModel() override;

    // Replaces the list; decoding of the previous one is abandoned.
    void SetFiles(const QStringList& files);
    // Replaces the list by pictures already in memory (no files behind them).
    void SetImages(const std::vector<QImage>& images);
    // Abandons the decoding still to do (the list is no longer shown) and ends the workers.
    void StopDecoding();
    QString FileAt(int row) const;
    int StateAt(int row) const;
    int ReadyCount() const { return m_readyCount; }
    int FailedCount() const { return m_failedCount; }
    // Every row has its thumbnail or is known to have none.
    bool IsComplete() const { return m_readyCount + m_failedCount == rowCount(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void completed();

private:
    struct Batch;
    void request(int row) const;
    void startWorkers() const;
    void decoded(const std::shared_ptr<Batch>& batch, int row, const QImage& thumbnail);
    static void work(TThumbnailModel* model, std::shared_ptr<Batch> batch);

    QStringList m_files;
    std::vector<QImage> m_thumbnails;
    std::vector<unsigned char> m_states;
    int m_readyCount = 0;
    int m_failedCount = 0;
    std::shared_ptr<Batch> m_batch;
    mutable QThreadPool m_pool;
};
