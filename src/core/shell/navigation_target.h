#pragma once

#include <QMap>
#include <QString>

// What a menu choice opens: the screen's identifier (its class name) and, for
// the list screens, the search parameters, the title and the switches of the
// results table. The shell turns it into a screen when that screen exists.
struct NavigationTarget {
    QString identifier;
    QMap<QString, QString> searchParams;
    QString title;
    QString action; // the chart kind, for TopsPage
    bool genreFilter = false;
    bool imdbFilter = false;
    bool dayFilter = false;
    bool displayOrder = false;
    bool sortButtons = false;
    bool typeFilter = false;

    bool operator==(const NavigationTarget &) const = default;
};
