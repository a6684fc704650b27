/*
 * Shows the sales partnership screen: a message, a table of commissions, and a link and a code
 * that can be copied. The constructor builds the fixed frame, draws it once from the initial data
 * and starts the fetch. When the answer arrives it is applied to _data, and _show redraws
 * everything from there. _data is the single source for the display, so a change to it becomes
 * visible only after another _show call.
 */
#include "ui/pages/collaboration/collaboration_page.h"

#include "build_settings.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/toman_amount.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Wrapping is on for these labels, so long text grows downwards instead of widening the page.
QLabel *text(const QString &value, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(value, parent);
    style.applyTo(label);
    label->setWordWrap(true);
    return label;
}

// A left-to-right row: "کپی" and a read-only field.
QWidget *copyRow(QWidget *parent, QLineEdit **field, QPushButton **button) {
    auto *row = new QWidget(parent);
    // Fixed to left-to-right so the button stays left of the field even when the page around it
    // runs from right to left.
    row->setLayoutDirection(Qt::LeftToRight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    *button = new QPushButton(QStringLiteral("کپی"), row);
    (*button)->setFont(StyleConstants::textSubTitleBold().font);
    (*button)->setCursor(Qt::PointingHandCursor);
    (*button)->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                            "border-radius: 10px; padding: 10px 18px; }"));
    *field = new QLineEdit(row);
    (*field)->setReadOnly(true);
    (*field)->setFont(StyleConstants::textSubTitle().font);
    (*field)->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #0D1117; border: 1px solid #303032; "
                                           "border-radius: 10px; padding: 8px 12px; }"));
    line->addWidget(*button);
    line->addWidget(*field, 1);
    return row;
}

} // namespace

CollaborationInSalesPage::CollaborationInSalesPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CollaborationInSalesPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 8, 24, 16);
    outer->setSpacing(14);
    outer->addWidget(text(QStringLiteral("همکاری در فروش"), StyleConstants::textSemiHeader(), this));
    QScrollArea *scroll = makeSlimScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(16);

    _message = text(QString(), StyleConstants::textSubTitle(), content);
    _message->setObjectName(QStringLiteral("affiliateMessage"));
    _message->setStyleSheet(QStringLiteral("QLabel#affiliateMessage { background: #0D1117; border: 1px solid #303032; "
                                           "border-radius: 12px; padding: 14px; }"));
    column->addWidget(_message);

    auto *table = new QWidget(content);
    table->setObjectName(QStringLiteral("commissionTable"));
    table->setAttribute(Qt::WA_StyledBackground);
    table->setStyleSheet(QStringLiteral("QWidget#commissionTable { background: #0D1117; border-radius: 12px; }"));
    // Kept as a member because _show appends the commission rows to this layout, below the heading
    // added here.
    _table = new QVBoxLayout(table);
    _table->setContentsMargins(16, 12, 16, 12);
    _table->setSpacing(8);
    auto *head = new QHBoxLayout();
    head->addWidget(text(QStringLiteral("اشتراک"), StyleConstants::textSubTitleBold(), table), 1);
    head->addWidget(text(QStringLiteral("سهم شما"), StyleConstants::textSubTitleBold(), table));
    _table->addLayout(head);
    column->addWidget(table);

    column->addWidget(text(QStringLiteral("لینک اختصاصی شما:"), StyleConstants::textSubTitleBold(), content));
    column->addWidget(copyRow(content, &_linkField, &_copyLink));
    column->addWidget(text(QStringLiteral("کد معرف شما:"), StyleConstants::textSubTitleBold(), content));
    column->addWidget(copyRow(content, &_codeField, &_copyCode));
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The field is read at the moment of the click, so the copy matches what is displayed then,
    // including before the answer has arrived.
    connect(_copyLink, &QPushButton::clicked, this, [this] { _copy(_linkField->text()); });
    connect(_copyCode, &QPushButton::clicked, this, [this] { _copy(_codeField->text()); });
    _show();
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on without
    // its handle. The _show call above fills the page meanwhile.
    _fetchCollaborationData();
}

// Passes in the sign-up address from the build settings; how it combines with the fetched data is
// decided by AffiliateData.
QString CollaborationInSalesPage::shownLink() const {
    return _data.shownLink(QString::fromUtf8(BuildSettings::affiliateSignupUrl));
}

// Gives each commission as title, bar and amount, so a title "A" with the amount "50" becomes
// "A|50", in the order of the data.
QStringList CollaborationInSalesPage::commissionRows() const {
    QStringList rows;
    for (const AffiliateData::Commission &c : _data.commissions)
        rows << c.title + QLatin1Char('|') + c.amount;
    return rows;
}

QCoro::Task<void> CollaborationInSalesPage::_fetchCollaborationData() {
    // The page can be closed while the request is pending. Taken before the first suspension, this
    // pointer tells afterwards whether the members may still be touched.
    QPointer<CollaborationInSalesPage> self = this;
    BusyIndicator::instance().show();
    bool failed = false;
    std::optional<nlohmann::ordered_json> data;
    try {
        data = co_await AffiliateData::fetch();
    } catch (const std::exception &e) {
        qDebug().noquote() << "Sales collaboration could not be read: " + QString::fromUtf8(e.what());
        failed = true;
    }
    // Dismissed before the check on the page, so each show() gets its dismiss() even when the page
    // has gone or the request has failed.
    BusyIndicator::instance().dismiss();
    if (!self)
        co_return;
    // Two failures are kept apart in the log but lead to the same message: the request itself
    // throwing, and an answer that apply() cannot read. No data without an exception is not
    // treated as an error.
    if (data) {
        try {
            _data.apply(*data);
        } catch (const std::exception &e) {
            qDebug().noquote() << "Sales collaboration answer not understood: " + QString::fromUtf8(e.what());
            failed = true;
        }
    }
    // Set after a failure as well, so it means the attempt has ended, not that data came in.
    _loaded = true;
    if (failed)
        SnackMixin::showError(this, QStringLiteral("خطا در دریافت اطلاعات همکاری در فروش"));
    _show();
}

void CollaborationInSalesPage::_show() {
    _message->setText(_data.message);
    if (_rows)
        _rows->deleteLater();
    // The rows live in one container that is replaced as a whole, so a second call does not add
    // its rows to those of the first. The heading sits outside it and stays.
    _rows = new QWidget(_message->parentWidget());
    auto *rows = new QVBoxLayout(_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const AffiliateData::Commission &c : _data.commissions) {
        auto *line = new QWidget(_rows);
        line->setObjectName(QStringLiteral("commissionRow"));
        line->setStyleSheet(QStringLiteral("QWidget#commissionRow { border-top: 1px solid #303032; }"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 8, 0, 0);
        // The stretch of 1 gives the title all spare width and pushes the amount to the far edge,
        // matching the heading row.
        row->addWidget(text(c.title, StyleConstants::textSubTitle(), line), 1);
        TextStyle green = StyleConstants::textSubTitleBold();
        green.color = QColor::fromRgb(0x34, 0xC3, 0x6D);
        auto *amount = new TomanAmount(c.amount, green, line);
        amount->setObjectName(QStringLiteral("commissionAmount"));
        row->addWidget(amount);
        rows->addWidget(line);
    }
    // Runs even with no commissions; the container is then simply empty.
    _table->addWidget(_rows);
    _linkField->setText(shownLink());
    _codeField->setText(_data.code);
}

// Shared by both copy buttons; it replaces the clipboard's content and confirms with the same
// notice, even if the field was empty.
void CollaborationInSalesPage::_copy(const QString &value) {
    QApplication::clipboard()->setText(value);
    SnackMixin::showSuccess(this, QStringLiteral("کپی شد"));
}

#include "moc_collaboration_page.cpp"
