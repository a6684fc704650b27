#pragma once

#include "core/repositories/tops/tops_data_model.h"

#include <QWidget>

class NetworkImage;
class QLabel;

// One chart entry: the poster with its place, and beside it either the
// title, scores and plot (the 250 charts) or the title and the takings (the
// box office). Pressing it opens the title page.
class TopEntryWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Ranked, BoxOffice };

    TopEntryWidget(TopsDataModel::ListElement entry, Kind kind, QWidget *parent = nullptr);

    // Long places (six characters or more) are drawn smaller to fit the square.
    static int placeFontSize(const QString &place);
    // "title_en﹙release﹚".
    static QString headline(const TopsDataModel::ListElement &entry);

    const TopsDataModel::ListElement &entry() const { return _entry; }
    Kind kind() const { return _kind; }
    QLabel *placeLabel() const { return _place; }
    QLabel *titleLabel() const { return _title; }
    QLabel *plotLabel() const { return _plot; }
    QLabel *starRateLabel() const { return _starRate; }
    QLabel *grossLabel() const { return _gross; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_posterWithPlace();
    QWidget *_rankedDetails();
    QWidget *_boxOfficeDetails();

    TopsDataModel::ListElement _entry;
    Kind _kind;
    QLabel *_place = nullptr;
    QLabel *_title = nullptr;
    QLabel *_plot = nullptr;
    QLabel *_starRate = nullptr;
    QLabel *_gross = nullptr;
};
