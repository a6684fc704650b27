#pragma once

#include "core/home/title_summary.h"

#include <QWidget>

// A card of the most-discussed row: the poster (150 square, corner radius
// 32), the English title and the release year. Opens the title page.
class WeekCard : public QWidget {
    Q_OBJECT
public:
    explicit WeekCard(const TitleSummary &item, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString _id;
};
