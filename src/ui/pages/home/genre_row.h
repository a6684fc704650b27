#pragma once

#include "core/models/splash_data_model.h"

#include <QWidget>

class QAbstractButton;

// The genre row: the title with the movie/series switch (the state cell
// selectedHomeGenreDepartmentProvider) and a strip of genre cards that open
// search results of the chosen department after this frame.
class GenreRow : public QWidget {
    Q_OBJECT
public:
    GenreRow(const QString &title, const QList<Genre> &genres, QWidget *parent = nullptr);

    QAbstractButton *movieSide() const { return _movie; }
    QAbstractButton *seriesSide() const { return _series; }

private:
    void _paintSwitch();

    QAbstractButton *_movie;
    QAbstractButton *_series;
};
