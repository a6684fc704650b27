/*
 * Builds a spinner and a failure panel once and switches between them by visibility alone.
 * setTail() chooses the part to show, while the cell as a whole is shown by placeIn() or by its
 * owner. A click on the retry button is only passed on as a signal; the state stays as it is until
 * setTail() is called again.
 */
#include "ui/controls/list_tail_cell.h"

#include "ui/controls/arc_spinner.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ListTailCell::ListTailCell(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("listTail"));
    setMinimumHeight(80);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);

    _spinner = new ArcSpinner(28, this);
    _spinner->setObjectName(QStringLiteral("listTailProgress"));
    column->addWidget(_spinner, 0, Qt::AlignCenter);

    _failure = new QWidget(this);
    _failure->setObjectName(QStringLiteral("listTailFailure"));
    auto *failureColumn = new QVBoxLayout(_failure);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    failureColumn->setSpacing(8);
    auto *message = new QLabel(failureText(), _failure);
    message->setObjectName(QStringLiteral("listTailMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    StyleConstants::textSubTitleSemiWhite().applyTo(message);
    failureColumn->addWidget(message);
    _retry = new QPushButton(retryText(), _failure);
    _retry->setObjectName(QStringLiteral("listTailRetry"));
    _retry->setCursor(Qt::PointingHandCursor);
    _retry->setFont(StyleConstants::textSubTitleBold().font);
    _retry->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                                         "border-radius: 12px; padding: 8px 22px; }")
                              .arg(StyleConstants::pink().name()));
    failureColumn->addWidget(_retry, 0, Qt::AlignCenter);
    column->addWidget(_failure, 0, Qt::AlignCenter);
    connect(_retry, &QPushButton::clicked, this, &ListTailCell::retryRequested);

    // Both parts and the cell start hidden, so nothing shows before a tail is set.
    _spinner->hide();
    _failure->hide();
    hide();
}

void ListTailCell::setTail(ListTail tail) {
    if (tail == _tail)
        return;
    _tail = tail;
    _spinner->setVisible(tail == ListTail::Loading);
    _failure->setVisible(tail == ListTail::Retry);
}

// Call after setTail(), whose state decides whether the cell is placed at all.
void ListTailCell::placeIn(QGridLayout *grid, int count, int columns) {
    // Taken out first because the cell's slot moves as the list grows.
    grid->removeWidget(this);
    // An empty list gets no tail, and the column test also guards the division below.
    if (_tail == ListTail::None || count == 0 || columns < 1) {
        hide();
        return;
    }
    // Takes the slot right after the last item: 7 items in 3 columns put it in row 2, column 1,
    // counted from 0.
    grid->addWidget(this, count / columns, count % columns, Qt::AlignCenter);
    show();
}

#include "moc_list_tail_cell.cpp"
