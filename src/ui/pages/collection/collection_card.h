#pragma once

#include "core/repositories/collections/collection_archive_data_model.h"

#include <QWidget>

class NetworkImage;
class QLabel;

// A collection of the archive, 280 high: its image blurred and darkened as
// the background, over it the image itself, the title on one line and the
// framed number of titles. Pressing it opens the collection's titles once
// the current frame is done.
class CollectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 280;
    explicit CollectionCard(CollectionArchiveDataModel::Result entry, QWidget *parent = nullptr);

    const CollectionArchiveDataModel::Result &entry() const { return _entry; }
    QLabel *titleLabel() const { return _title; }
    QLabel *countLabel() const { return _count; }
    NetworkImage *image() const { return _image; }
    // "تعداد فیلم" + ":" + the count ("0" when absent).
    static QString countText(const CollectionArchiveDataModel::Result &entry);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CollectionArchiveDataModel::Result _entry;
    NetworkImage *_backdrop = nullptr;
    QWidget *_shade = nullptr;
    NetworkImage *_image = nullptr;
    QLabel *_title = nullptr;
    QLabel *_count = nullptr;
};
