#pragma once

#include "core/models/single_data_model.h"
#include "core/repositories/single/single_page_rules.h"

#include <QWidget>

// The title's facts: a three-column grid of rows (icon, heading, values that
// open search results or a cast page), the cast row, and the dubbing notes.
class InformationPanel : public QWidget {
    Q_OBJECT
public:
    explicit InformationPanel(const SingleDataModel &record, QWidget *parent = nullptr);

    // Opens where a value leads (search results titled with the value's text,
    // or the cast page).
    static void follow(const SinglePageRules::InfoLink &link, const QString &title);
};
