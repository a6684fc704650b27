#include "ui/app/plain_text_labels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

void PlainTextLabels::install() {
    static PlainTextLabels *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new PlainTextLabels(qApp);
    qApp->installEventFilter(filter);
}

bool PlainTextLabels::eventFilter(QObject *watched, QEvent *event) {
    // A label is polished before it is first shown; Qt's default "auto"
    // format would guess rich text from the first characters.
    if (event->type() == QEvent::Polish)
        if (auto *label = qobject_cast<QLabel *>(watched); label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    return QObject::eventFilter(watched, event);
}

#include "moc_plain_text_labels.cpp"
