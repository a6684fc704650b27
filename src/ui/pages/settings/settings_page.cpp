/*
 * Builds the settings dialog and ties its controls to SettingsStore, which does the reading,
 * storing and update check as coroutines. The constructor lays out the rows with placeholders,
 * then starts the read; its result fills in the switch and the folder and marks the dialog as
 * loaded. Results come back through QCoro::connect with the dialog as context, so they are dropped
 * if it has been destroyed. The folder text is kept whole in _pathText and cut anew for the label
 * whenever its width changes.
 */
#include "ui/pages/settings/settings_page.h"

#include "build_settings.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/svg_icon.h"
#include "ui/pages/settings/settings_store.h"
#include "ui/pages/settings/toggle_switch.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Set before the text, so that a path containing markup characters is shown literally and not
    // read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    style.applyTo(label);
    return label;
}

QPushButton *outlineButton(const QString &text, const char *name, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(StyleConstants::textCaptionBold().font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 1px "
                                         "solid #FF437E; border-radius: 10px; "
                                         "padding: 7px 16px; }"
                                         "QPushButton:hover { background: #2A323D; }"
                                         "QPushButton:disabled { color: #9E9E9E; border-color: #3F3F3F; }"));
    return button;
}

} // namespace

SettingsPage::SettingsPage(QWidget *window) : OverlayPanel(window, 0.5) {
    setObjectName(QStringLiteral("SettingsPage"));
    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(22, 16, 22, 22);
    column->setSpacing(12);

    auto *header = new QHBoxLayout();
    header->addWidget(
        plainLabel(QStringLiteral("تنظیمات"), StyleConstants::textTitle(), box(), "settingsTitle"));
    header->addStretch(1);
    _close = new QToolButton(box());
    _close->setObjectName(QStringLiteral("settingsClose"));
    _close->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/close.svg"), QSize(22, 22), 2.0)));
    _close->setAutoRaise(true);
    _close->setCursor(Qt::PointingHandCursor);
    _close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(_close, &QToolButton::clicked, this, &QWidget::close);
    header->addWidget(_close);
    column->addLayout(header);

    // The in-app download switch.
    QWidget *inAppRow = _row(QStringLiteral("استفاده از دانلود منیجر داخلی"), box());
    _inApp = new ToggleSwitch(inAppRow);
    _inApp->setObjectName(QStringLiteral("inAppDownload"));
    // A press before the read finishes would store a value that the read could then overwrite on
    // screen.
    _inApp->setEnabled(false); // until the stored value is read
    static_cast<QHBoxLayout *>(inAppRow->layout())->addWidget(_inApp);
    // The lambda captures nothing, so the running save doesn't depend on the dialog. A QCoro task
    // starts at once and runs on after its Task object is gone.
    connect(_inApp, &QAbstractButton::toggled, this, [](bool on) {
        // Stored at once; the dialog may close before the store is done.
        [[maybe_unused]] QCoro::Task<void> saving = SettingsStore::saveInAppDownload(on);
    });
    column->addWidget(inAppRow);

    // The download folder: the stored path under the heading.
    auto *folderRow = new QWidget(box());
    folderRow->setObjectName(QStringLiteral("settingsRow"));
    folderRow->setAttribute(Qt::WA_StyledBackground);
    // The selector names the row itself; a bare rule would also give the labels and the button
    // inside it this background.
    folderRow->setStyleSheet(
        QStringLiteral("QWidget#settingsRow { background: #1B2129; border-radius: 12px; }"));
    auto *folderColumn = new QVBoxLayout(folderRow);
    folderColumn->setContentsMargins(16, 12, 16, 12);
    folderColumn->setSpacing(6);
    auto *folderLine = new QHBoxLayout();
    folderLine->addWidget(plainLabel(QStringLiteral("مسیر دانلود فایل"), StyleConstants::textSubTitleBold(),
                                     folderRow, "heading"));
    folderLine->addStretch(1);
    _choose = outlineButton(QStringLiteral("انتخاب کنید"), "chooseFolder", folderRow);
    connect(_choose, &QPushButton::clicked, this, &SettingsPage::chooseFolder);
    folderLine->addWidget(_choose);
    folderColumn->addLayout(folderLine);
    _path = plainLabel(QString(), StyleConstants::textCaptionSemiWhite(), folderRow, "downloadPath");
    // With Ignored, the label's text has no say in the layout's width, so a long path can't widen
    // the dialog. The label takes the width it is given and _fitPath() cuts the text to it.
    _path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _path->installEventFilter(this); // a long path is cut in its middle to the width
    folderColumn->addWidget(_path);
    column->addWidget(folderRow);

    // The version and the update check.
    QWidget *versionRow = _row(QStringLiteral("نسخه نرم افزار"), box());
    // The cast relies on _row() giving each row a QHBoxLayout.
    auto *versionLine = static_cast<QHBoxLayout *>(versionRow->layout());
    _version = plainLabel(QString::fromLatin1(BuildSettings::versionName), StyleConstants::textSubTitle(),
                          versionRow, "version");
    // _row() leaves the heading at index 0 and a stretch at 1. Inserting at 1 puts the version
    // right after the heading, and the stretch then pushes the button to the far end.
    versionLine->insertWidget(1, _version);
    _update = outlineButton(QStringLiteral("بررسی بروزرسانی"), "checkUpdate", versionRow);
    connect(_update, &QPushButton::clicked, this, &SettingsPage::checkForUpdate);
    versionLine->addWidget(_update);
    _status = plainLabel(
        QString(), StyleConstants::style(StyleConstants::Yekan::Bold, 13, StyleConstants::activeGreen()),
        versionRow, "updateStatus");
    // Shares its place with the update button: _showStatus() hides one and shows the other.
    _status->hide();
    versionLine->addWidget(_status);
    column->addWidget(versionRow);
    column->addStretch(1);

    // Shows the "nothing chosen" text until the stored path arrives.
    _showPath(QString());
    // SettingsStore::read() catches standard exceptions and returns what it has, defaults
    // included, so after such a failure the switch is still enabled and the dialog still counts as
    // loaded.
    QCoro::connect(SettingsStore::read(), this, [this](const SettingsStore::Values &values) {
        {
            // Without the blocker, a stored true would emit toggled and be saved again. The block
            // ends with these braces, before the user can press the switch.
            const QSignalBlocker quiet(_inApp); // showing the stored value stores nothing
            _inApp->setChecked(values.inAppDownload);
        }
        _inApp->setEnabled(true);
        _showPath(values.downloadPath.value_or(QString()));
        _loaded = true;
    });
}

SettingsPage *SettingsPage::open(QWidget *context) {
    auto *page = new SettingsPage(context->window());
    page->present(); // takes the keys: Esc closes it, as every panel
    return page;
}

// Makes a styled row with its heading followed by a stretch; widgets the caller appends therefore
// land at the far end.
QWidget *SettingsPage::_row(const QString &heading, QWidget *parent) {
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("settingsRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("QWidget#settingsRow { background: #1B2129; border-radius: 12px; }"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(10);
    line->addWidget(plainLabel(heading, StyleConstants::textSubTitleBold(), row, "heading"));
    line->addStretch(1);
    return row;
}

// An empty path shows a "nothing chosen" text in its place, but the tooltip gets the path as
// given, so it stays empty then. _pathText must be set before _fitPath(), which reads it.
void SettingsPage::_showPath(const QString &path) {
    _pathText = path.isEmpty() ? QStringLiteral("انتخاب نشده") : path;
    _path->setToolTip(path);
    _fitPath();
}

// Cuts from _pathText and not from the label's present text, so widening the dialog brings back
// the characters an earlier cut removed.
void SettingsPage::_fitPath() {
    // A path reads left to right; "انتخاب نشده" right to left. The direction
    // goes first: a label lays out its text for the direction it has then.
    _path->setLayoutDirection(_pathText.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute keeps the text at the right edge in both directions; without it, right
    // alignment is mirrored in a right-to-left label.
    _path->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // Before the first layout the width may be 0, and then the whole text is set; the resize that
    // follows cuts it.
    const int width = _path->width();
    _path->setText(width > 0 ? _path->fontMetrics().elidedText(_pathText, Qt::ElideMiddle, width)
                             : _pathText);
}

bool SettingsPage::eventFilter(QObject *watched, QEvent *event) {
    // The label already has its new width when the resize event is delivered. The event is still
    // passed on to the base class, so the label handles it too.
    if (watched == _path && event->type() == QEvent::Resize)
        _fitPath();
    return OverlayPanel::eventFilter(watched, event);
}

// The status takes the button's place and nothing in this class shows the button again, so a
// dialog offers one check by press for each opening.
void SettingsPage::_showStatus(const QString &status) {
    _status->setText(QStringLiteral("( ") + status + QStringLiteral(" )"));
    _update->hide();
    _status->show();
}

void SettingsPage::chooseFolder() {
    QCoro::connect(SettingsStore::chooseDownloadFolder(), this, [this](const std::optional<QString> &chosen) {
        // The path is already stored by now. None means that the user cancelled or that asking or
        // storing failed, and the label keeps the folder it showed.
        if (chosen)
            _showPath(*chosen);
    });
}

void SettingsPage::checkForUpdate() {
    // A disabled button sends no clicks, so this test is for direct calls to this public method
    // while a check runs.
    if (!_update->isEnabled())
        return; // one check at a time
    _update->setEnabled(false);
    BusyIndicator::instance().show();
    QCoro::connect(SettingsStore::checkForUpdate(), this, [this](const QString &status) {
        // checkForUpdate() in the store turns standard exceptions into a status text, so a failed
        // check also gets here and frees the button.
        _update->setEnabled(true);
        _showStatus(status);
    });
}

#include "moc_settings_page.cpp"
