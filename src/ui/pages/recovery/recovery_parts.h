#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// Lays out a recovery screen: a narrow column in the middle of `page` that
// starts with the illustration and the title. Returns the column, for the
// screen's own fields and button (its parent widget holds them).
QVBoxLayout *buildRecoveryForm(QWidget *page, const QString &title);
