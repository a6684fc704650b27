/*
 * Runs the form that creates a list or changes the details of one. open() puts the form into an
 * OverlayPanel, the constructor fills the fields from Values, and submit() gathers them into a
 * ListSubmission and waits for the answer. The chosen kind is not a member: it lives in
 * selectedNewListTypeProvider, which the type buttons write and _syncType() reads, so a caller
 * that edits a list has to set it there. Success closes the form; a failure leaves it open with
 * the entered text.
 */
#include "ui/pages/collection/new_public_list_page.h"

#include "core/repositories/collections/collection_cells.h"
#include "core/repositories/collections/my_archive_notifier.h"
#include "ui/controls/overlay_panel.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/search/switch_row.h"
#include "ui/style/style_constants.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The sheet names both widget classes, so one string styles the single-line title and the
// multi-line description alike.
const QString kFieldStyle = QStringLiteral(
    "QLineEdit, QPlainTextEdit { color: white; background: #161D27; border: 1px solid #303032; "
    "border-radius: 12px; padding: 8px 12px; }");

QLabel *sectionLabel(const QString &text, QWidget *parent) {
    return plainLabel(text, StyleConstants::textSubTitleBold(), parent);
}

} // namespace

NewPublicListPage::NewPublicListPage(Values values, QWidget *parent) : QWidget(parent), _values(std::move(values)) {
    setObjectName(QStringLiteral("NewPublicListPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);

    auto *top = new QHBoxLayout();
    // this-> is needed here: the local variable declared on this line already hides the method of
    // the same name inside its own initializer.
    QLabel *heading = plainLabel(this->heading(), StyleConstants::textSemiHeader(), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    top->addWidget(heading);
    top->addStretch(1);
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("closeDialog"));
    closeButton->setText(QStringLiteral("✕"));
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none; }"));
    connect(closeButton, &QToolButton::clicked, this, &NewPublicListPage::close);
    top->addWidget(closeButton);
    column->addLayout(top);

    column->addWidget(sectionLabel(QStringLiteral("نوع لیست"), this));
    auto *types = new QHBoxLayout();
    types->setSpacing(8);
    const QString names[2] = {QStringLiteral("  فیلم  "), QStringLiteral("  سریال  ")};
    // The index is the kind itself: 0 for the first name, 1 for the second. It goes into the
    // object name, the provider and typeButton(), so the order of names cannot be changed alone.
    for (int t = 0; t < 2; ++t) {
        _types[t] = CollectionParts::choiceButton(names[t], this);
        _types[t]->setObjectName(QStringLiteral("listType%1").arg(t));
        // A press only writes the provider. The buttons are repainted through its changed signal,
        // so a kind set from elsewhere shows in the same way.
        connect(_types[t], &QPushButton::clicked, this, [t] { selectedNewListTypeProvider().set(t); });
        types->addWidget(_types[t]);
    }
    types->addStretch(1);
    column->addLayout(types);
    connect(selectedNewListTypeProvider().notifier(), &StateNotifier::changed, this, &NewPublicListPage::_syncType);
    // The connection reports later changes only, so the value the provider holds already is
    // applied once by hand.
    _syncType();

    auto *privacy = new QHBoxLayout();
    auto *privacyText = new QVBoxLayout();
    privacyText->setSpacing(2);
    privacyText->addWidget(sectionLabel(QStringLiteral("لیست خصوصی"), this));
    privacyText->addWidget(plainLabel(
        QStringLiteral("( درصورت فعال سازی لیست برای کاربران نمایش داده نمیشود )"),
        StyleConstants::textCaptionSemiWhite(), this));
    privacy->addLayout(privacyText);
    privacy->addStretch(1);
    _private = new SwitchKnob(this);
    _private->setObjectName(QStringLiteral("privateSwitch"));
    _private->setChecked(_values.isPrivate);
    privacy->addWidget(_private, 0, Qt::AlignVCenter);
    column->addLayout(privacy);

    column->addWidget(sectionLabel(QStringLiteral("عنوان لیست"), this));
    _title = new QLineEdit(this);
    _title->setObjectName(QStringLiteral("listTitleField"));
    _title->setPlaceholderText(QStringLiteral("عنوان لیست را اینجا بنویسید"));
    _title->setFont(StyleConstants::textSubTitle().font);
    _title->setStyleSheet(kFieldStyle);
    _title->setText(_values.title);
    column->addWidget(_title);

    column->addWidget(sectionLabel(QStringLiteral("توضیحات"), this));
    _description = new QPlainTextEdit(this);
    _description->setObjectName(QStringLiteral("descriptionField"));
    _description->setPlaceholderText(QStringLiteral("توضیحات را اینجا بنویسید"));
    _description->setFont(StyleConstants::textSubTitle().font);
    _description->setStyleSheet(kFieldStyle);
    // Without this, Tab would insert a tab character and the keyboard could not move on to the
    // buttons.
    _description->setTabChangesFocus(true);
    // Measured with the font set above, so setFont() has to come first. A line spacing of 20 gives
    // 20 * 5 + 28 = 128.
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 5 + 28); // five lines
    QTextOption option = _description->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft); // Persian text starts at the right
    // In right-to-left text a plain AlignRight is mirrored to the left edge; AlignAbsolute keeps
    // it at the real right. The option is a copy, so it takes effect only once it is set back on
    // the document.
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    _description->document()->setDefaultTextOption(option);
    _description->setPlainText(_values.description);
    column->addWidget(_description);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    _submit = new QPushButton(QStringLiteral("ساخت لیست"), this);
    _submit->setObjectName(QStringLiteral("submitList"));
    _cancel = new QPushButton(QStringLiteral("انصراف"), this);
    _cancel->setObjectName(QStringLiteral("cancelList"));
    for (QPushButton *b : {_submit, _cancel}) {
        b->setFont(StyleConstants::textSubTitleBold().font);
        b->setCursor(Qt::PointingHandCursor);
        // Keeps Enter from pressing a button by itself should the form stand in a QDialog, where
        // push buttons are auto-default; Enter in the title is connected to submit() separately.
        b->setAutoDefault(false);
        b->setMinimumHeight(44);
    }
    _submit->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border-radius: 12px; "
                                          "padding: 6px 24px; } QPushButton:disabled { background: #7A2A44; }"));
    _cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid "
                                          "#3F3F3F; border-radius: 12px; padding: 6px 24px; }"));
    connect(_submit, &QPushButton::clicked, this, &NewPublicListPage::submit);
    connect(_cancel, &QPushButton::clicked, this, &NewPublicListPage::close);
    buttons->addWidget(_submit, 1);
    buttons->addWidget(_cancel, 1);
    column->addLayout(buttons);
    // Enter in the title submits, as "ساخت لیست" would.
    connect(_title, &QLineEdit::returnPressed, this, &NewPublicListPage::submit);
}

QString NewPublicListPage::heading() const {
    return _values.isEdit ? QStringLiteral("ویرایش اطلاعات") : QStringLiteral("ایجاد لیست جدید");
}

// Any number but 0 or 1 gives a null pointer instead of reading past the array of two.
QPushButton *NewPublicListPage::typeButton(int type) const {
    return type == 0 || type == 1 ? _types[type] : nullptr;
}

// Sets both buttons on each call, so choosing one also releases the other. A value other than 0 or
// 1 leaves neither chosen.
void NewPublicListPage::_syncType() {
    const int type = selectedNewListTypeProvider().value();
    for (int t = 0; t < 2; ++t)
        CollectionParts::setChosen(_types[t], t == type);
}

// The page is a child of the panel's box and is destroyed with it, so the caller must not delete
// the returned pointer, nor count on it after the form has closed.
NewPublicListPage *NewPublicListPage::open(QWidget *window, Values values) {
    auto *panel = new OverlayPanel(window, 520);
    auto *page = new NewPublicListPage(std::move(values), panel->box());
    auto *box = new QVBoxLayout(panel->box());
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(page);
    panel->present();
    page->_title->setFocus();
    return page;
}

// This hides QWidget::close(), which is not virtual: a call through a QWidget pointer runs Qt's
// own version, without the signal and without closing the panel.
void NewPublicListPage::close() {
    emit closed();
    // Inside its panel the panel goes (and this with it); alone, it hides.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        // The walk goes up through all the parents because the page's direct parent is the panel's
        // box, not the panel itself.
        if (auto *panel = qobject_cast<OverlayPanel *>(w)) {
            panel->close();
            return;
        }
    }
    hide();
}

void NewPublicListPage::submit() {
    // The disabled button stops clicks, but Enter in the title calls submit() directly, so the
    // state of the button is tested here too.
    if (!_submit->isEnabled())
        return; // one request at a time
    ListSubmission submission;
    // A new list goes out with an empty id even if listId holds something; only isEdit lets the id
    // through.
    submission.id = _values.isEdit ? _values.listId : QString();
    submission.type = selectedNewListTypeProvider().value();
    submission.isPrivate = _private->isChecked();
    submission.title = _title->text();
    submission.description = _description->toPlainText();
    _submit->setEnabled(false);
    // With the page as context, closing the form while the request runs means this callback is
    // dropped and no message is shown.
    QCoro::connect(myArchiveNotifierProvider().submit(submission), this, [this](ListSubmitOutcome outcome) {
        _submit->setEnabled(true);
        if (outcome.ok) {
            // The message comes before close(), because closing the panel takes this page with it
            // and showSuccess() is given the page.
            SnackMixin::showSuccess(this, QStringLiteral("با موفقیت انجام شد"));
            close();
        } else if (outcome.error) {
            // An error object is preferred; the plain message is shown only when there is none.
            // The button is enabled again by now, so the user can correct the fields and retry.
            SnackMixin::showError(this, outcome.error);
        } else {
            SnackMixin::showError(this, outcome.errorMessage);
        }
    });
}

#include "moc_new_public_list_page.cpp"
