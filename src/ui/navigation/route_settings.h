#pragma once

#include <QString>
#include <QVariantMap>

// A route request: the name and the optional argument map. The built route
// keeps both.
struct RouteSettings {
    QString name;
    QVariantMap arguments;
};
