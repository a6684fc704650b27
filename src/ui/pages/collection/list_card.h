#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// A user list as a card: a two-column grid of its first images, the title,
// "آیتم ها" with the number of titles and "ایجاد" with the date. The own
// lists add three actions under it. Pressing the card elsewhere opens the
// list's titles once the current frame is done.
class ListCard : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString id;
        QString title;
        qint64 count = 0;
        QString date;
        QList<QString> images;
    };

    explicit ListCard(Entry entry, QWidget *parent = nullptr);

    const Entry &entry() const { return _entry; }
    QLabel *titleLabel() const { return _title; }
    QLabel *countLabel() const { return _count; }
    QLabel *dateLabel() const { return _date; }
    // Adds "ویرایش اطلاعات", "ویرایش آیتم ها" and "حذف" (signals below).
    void addOwnerActions();
    QPushButton *editButton() const { return _edit; }
    QPushButton *itemsButton() const { return _items; }
    QPushButton *deleteButton() const { return _delete; }

    // The screen title of the list's titles: the title, "کالکشن" when absent.
    static QString screenTitle(const Entry &entry);

signals:
    void editRequested();
    void itemsRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Entry _entry;
    QLabel *_title = nullptr;
    QLabel *_count = nullptr;
    QLabel *_date = nullptr;
    QPushButton *_edit = nullptr;
    QPushButton *_items = nullptr;
    QPushButton *_delete = nullptr;
};
