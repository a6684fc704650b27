#pragma once

#include "core/repositories/cast/cast_archive_data_model.h"

#include <QWidget>

class NetworkImage;
class QLabel;

// A person of the artists archive: the picture, cropped to cover 220 high,
// over the name on one line. Pressing it opens the person's page once the
// current frame is done.
class CastCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int imageHeight = 220;
    explicit CastCard(CastArchiveDataModel::ListElement person, QWidget *parent = nullptr);

    const CastArchiveDataModel::ListElement &person() const { return _person; }
    NetworkImage *image() const { return _image; }
    QLabel *nameLabel() const { return _name; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CastArchiveDataModel::ListElement _person;
    NetworkImage *_image = nullptr;
    QLabel *_name = nullptr;
};
