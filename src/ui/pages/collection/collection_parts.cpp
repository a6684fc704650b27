/*
 * Builds the small widgets that the collection screens share and holds the rule for when typed
 * text starts a search. The builders style and wire what they make but leave placement, and mostly
 * the click handling, to the caller. Opening the list editor goes through a replaceable function,
 * with screen navigation as the fallback. That function is the only state kept here between calls.
 */
#include "ui/pages/collection/collection_parts.h"

#include "ui/feedback/delete_question.h"

#include "core/shell/navigation_target.h"
#include "ui/controls/network_image.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Created on first use and shared by the whole process; it is empty until setListEditorOpener is
// called.
CollectionParts::ListEditorOpener &editorOpener() {
    static CollectionParts::ListEditorOpener current;
    return current;
}
} // namespace

// The layout comes back without a parent, so the caller has to add it to its own; the label and
// the rule already belong to the given parent.
QLayout *CollectionParts::titleWithRule(const QString &title, QWidget *parent) {
    auto *column = new QVBoxLayout();
    column->setSpacing(6);
    auto *label = plainLabel(title, StyleConstants::textHeader(), parent);
    label->setObjectName(QStringLiteral("screenTitle"));
    column->addWidget(label, 0, Qt::AlignLeading);
    auto *rule = new QWidget(parent);
    rule->setObjectName(QStringLiteral("titleRule"));
    rule->setFixedSize(36, 3);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(StyleConstants::pink().name()));
    column->addWidget(rule, 0, Qt::AlignLeading);
    return column;
}

// The field and the clear button are children of the box, so the caller places only the box. The
// button's click is not connected here: what clearing means is up to the screen.
CollectionParts::SearchField CollectionParts::searchField(const QString &hint, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *field = new QLineEdit(box);
    field->setObjectName(QStringLiteral("searchField"));
    field->setPlaceholderText(hint);
    field->setFont(StyleConstants::textSubTitle().font);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #161D27; border: 1px solid #303032; "
                                        "border-radius: 12px; padding: 8px 12px; }"));
    row->addWidget(field, 1);
    auto *clear = new QToolButton(box);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setText(QStringLiteral("✕"));
    clear->setCursor(Qt::PointingHandCursor);
    clear->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: transparent; border: none; padding: 0 8px; }"));
    // The field starts empty, so the button starts hidden.
    clear->hide();
    row->addWidget(clear);
    // textChanged also fires for text set by code, so the button follows restored and cleared text
    // too. Naming the button as context ends the connection with it.
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    return {box, field, clear};
}

bool CollectionParts::startsSearch(const QString &text) {
    // Empty text passes, as it brings back the unfiltered list. Otherwise more than two characters
    // must remain after trimming: "abc" passes, while "ab " and a lone space do not.
    return text.isEmpty() || text.trimmed().size() > 2;
}

QPushButton *CollectionParts::choiceButton(const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(StyleConstants::textSubTitle().font);
    // Gives the button its style and its property from the start.
    setChosen(b, false);
    return b;
}

// The property holds the state and the style sheet only shows it, so both are set here together;
// isChosen reads the property.
void CollectionParts::setChosen(QPushButton *button, bool chosen) {
    button->setProperty("chosen", chosen);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 1px solid %2; "
                                         "border-radius: 12px; padding: 6px 14px; }")
                              .arg(chosen ? StyleConstants::pink().name() : QStringLiteral("#161D27"),
                                   chosen ? StyleConstants::pink().name() : QStringLiteral("#303032")));
}

bool CollectionParts::isChosen(const QPushButton *button) {
    // A null button, or one that never had the property set, counts as not chosen.
    return button && button->property("chosen").toBool();
}

QPushButton *CollectionParts::outlinedButton(const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(StyleConstants::textCaptionBold().font);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid #3F3F3F; border-radius: 8px; "
        "padding: 4px 8px; } QPushButton:disabled { color: #6F6F6F; }"));
    return b;
}

QWidget *CollectionParts::tileAction(const QString &objectName, const QString &text, const QString &color) {
    // Made without a parent, so the caller must place or own the holder. The holder lets the
    // button keep its fixed size when a layout stretches the cell.
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *b = new QPushButton(text, holder);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(30, 30);
    b->setFont(StyleConstants::textTitle().font);
    // The radius of 15 is half the fixed size of 30, which makes the button round. The colour goes
    // into the style sheet as text, so it must be in a form style sheets accept.
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 15px; border: none; }"
                                    " QPushButton:disabled { background: #555; }")
                         .arg(color));
    row->addWidget(b);
    return holder;
}

QString CollectionParts::deleteQuestionText() {
    return QStringLiteral("شما در حال حذف آیتم هستید. اطمینان دارید؟");
}

QDialog *CollectionParts::deleteQuestion(QWidget *window) {
    return makeDeleteQuestion(window, deleteQuestionText(), QStringLiteral("حذف"));
}

QWidget *CollectionParts::imagesGrid(const QList<QString> &images, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("imagesGrid"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    for (int i = 0; i < int(images.size()); ++i) {
        auto *image = new NetworkImage(box);
        image->setCornerRadius(8);
        image->setFixedSize(72, 72);
        image->setSource(images.at(i));
        // Fills two columns row by row: index 3 goes to row 1, column 1. An empty list gives an
        // empty box.
        grid->addWidget(image, i / 2, i % 2);
    }
    return box;
}

void CollectionParts::openListEditor(const QString &listId) {
    // A function that was set takes over completely; the navigation below runs only without one.
    if (editorOpener()) {
        editorOpener()(listId);
        return;
    }
    NavigationTarget target;
    target.identifier = QStringLiteral("EditMyArchiveListPage");
    target.searchParams.insert(QStringLiteral("list_id"), listId);
    ScreenRegistry::open(target);
}

void CollectionParts::setListEditorOpener(ListEditorOpener opener) {
    // Replaces the earlier function for all callers; passing an empty one brings the navigation
    // back.
    editorOpener() = std::move(opener);
}
