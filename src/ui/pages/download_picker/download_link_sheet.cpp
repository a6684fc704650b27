/*
 * Builds a bottom sheet with one button for each offered way to take a link, and passes the chosen
 * kind to the caller's callback. The sheet keeps the link but does not act on it. Drag signals
 * from the handle move the box through _follow and end in _settle, which closes the sheet or puts
 * it back.
 */
#include "ui/pages/download_picker/download_link_sheet.h"

#include "ui/controls/svg_icon.h"
#include "ui/pages/download_picker/sheet_drag_handle.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DownloadLinkSheet::DownloadLinkSheet(QWidget *window, QString link,
                                     const QList<DownloadPickerRules::SheetEntry> &entries, Choose choose)
    : OverlayPanel(window, kWidth), _link(std::move(link)) {
    setObjectName(QStringLiteral("DownloadLinkSheet"));
    auto *column = new QVBoxLayout(box()); // first: the sheet is as high as its content
    column->setContentsMargins(16, 4, 16, 20);
    column->setSpacing(4);
    setBottomSheet(true);
    auto *handle = new SheetDragHandle(box());
    column->addWidget(handle);
    connect(handle, &SheetDragHandle::dragged, this, &DownloadLinkSheet::_follow);
    connect(handle, &SheetDragHandle::released, this, &DownloadLinkSheet::_settle);

    for (DownloadPickerRules::SheetEntry kind : entries) {
        auto *option = new QPushButton(box());
        option->setObjectName(QStringLiteral("sheetEntry"));
        option->setProperty("entry", int(kind));
        option->setAccessibleName(DownloadPickerRules::sheetEntryLabel(kind));
        option->setCursor(Qt::PointingHandCursor);
        // A push button's size hint counts its own text and icon, not a layout placed inside it,
        // so the row's height is set by hand.
        option->setMinimumHeight(52);
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        option->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 12px; }"
                           "QPushButton:hover { background: #1AFFFFFF; }"
                           "QPushButton:disabled { background: transparent; }"));
        auto *row = new QHBoxLayout(option);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(12);
        auto *icon = new QLabel(option);
        icon->setPixmap(SvgIcon::pixmap(DownloadPickerRules::sheetEntryIcon(kind), QSize(22, 22), 2.0));
        // The icon and the label let the mouse through, so a click on them reaches the button
        // beneath.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto *label = new QLabel(DownloadPickerRules::sheetEntryLabel(kind), option);
        label->setObjectName(QStringLiteral("sheetEntryLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        StyleConstants::textTitleNormal().applyTo(label);
        row->addWidget(label);
        row->addStretch(1);
        connect(option, &QPushButton::clicked, this, [choose, kind] {
            if (choose)
                choose(kind);
        });
        column->addWidget(option);
        _entries.append(option);
    }
}

void DownloadLinkSheet::setNote(const QString &text) {
    // Made on the first call and added below the entries; later calls only change its text.
    if (!_note) {
        _note = new QLabel(box());
        _note->setObjectName(QStringLiteral("sheetNote"));
        _note->setTextFormat(Qt::PlainText);
        _note->setWordWrap(true);
        _note->setContentsMargins(12, 4, 12, 0);
        StyleConstants::textCaptionSemiWhite().applyTo(_note);
        if (auto *column = qobject_cast<QVBoxLayout *>(box()->layout()))
            column->addWidget(_note);
    }
    _note->setText(text);
}

// Finds the button by the "entry" property set in the constructor; null when that kind was not
// offered.
QPushButton *DownloadLinkSheet::entry(DownloadPickerRules::SheetEntry kind) const {
    for (QPushButton *option : _entries)
        if (option->property("entry").toInt() == int(kind))
            return option;
    return nullptr;
}

void DownloadLinkSheet::setBusy(bool busy) {
    _busy = busy;
    for (QPushButton *option : _entries)
        option->setEnabled(!busy);
}

void DownloadLinkSheet::_follow(int distance) {
    // -1 means no drag is under way. The first step records the resting top and later distances
    // count from it: with a rest at 500, a distance of 40 puts the box at 540.
    if (_restY < 0)
        _restY = box()->y();
    box()->move(box()->x(), _restY + distance);
}

void DownloadLinkSheet::_settle(int distance) {
    // A third of the sheet down is a throw away; less springs back.
    if (distance > box()->height() / 3) {
        close();
        return;
    }
    if (_restY >= 0)
        box()->move(box()->x(), _restY);
    // The next drag measures the resting place anew, so a box laid out elsewhere in the meantime
    // is not pulled back to an old position.
    _restY = -1;
}

#include "moc_download_link_sheet.cpp"
