#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// The top of both recovery screens: the illustration and the title.
void addRecoveryHeader(QVBoxLayout *column, QWidget *parent, const QString &title);
