#pragma once

#include "core/repositories/profile/profile_data_model.h"

#include <QWidget>

// A public list of a profile: its pictures in two square columns, its title,
// the item count and the creation date. Pressing it does nothing.
class PublicListCard : public QWidget {
    Q_OBJECT
public:
    explicit PublicListCard(PublicListEntry entry, QWidget *parent = nullptr);

    const PublicListEntry &entry() const { return _entry; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _placeImages();

    PublicListEntry _entry;
    QWidget *_images = nullptr;
    QList<QWidget *> _tiles;
    QWidget *_text = nullptr;
};
