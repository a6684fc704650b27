/*
 * Lays the header, a thin rule and the data rows out in one grid, so that a column lines up with
 * its heading. textCell() and chipCell() make cells, addRow() places a list of them and records it
 * in _cells, and clearRows() deletes what was recorded.
 */
#include "ui/pages/plans/history_table.h"

#include "ui/controls/line_start.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QLabel>

HistoryTable::HistoryTable(const QStringList &headers, QWidget *parent)
    : QWidget(parent), _headers(headers), _grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("HistoryTable"));
    // A QWidget subclass paints a style sheet background only with this attribute; the selector by
    // object name keeps the look off the cells.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#HistoryTable { background: #0D1117; border-radius: 12px; }"));
    _grid->setContentsMargins(20, 12, 20, 12);
    _grid->setHorizontalSpacing(16);
    _grid->setVerticalSpacing(14);
    for (int c = 0; c < _headers.size(); ++c) {
        auto *head = new QLabel(_headers.at(c), this);
        head->setTextFormat(Qt::PlainText);
        StyleConstants::textSubTitleSemiWhite().applyTo(head);
        _grid->addWidget(head, 0, c, Qt::AlignLeading | Qt::AlignVCenter);
        // The first column keeps its natural width and the others share the spare width.
        _grid->setColumnStretch(c, c == 0 ? 0 : 1);
    }
    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: #303032;"));
    _grid->addWidget(rule, 1, 0, 1, int(_headers.size()));
}

QLabel *HistoryTable::textCell(const QString &text) {
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StyleConstants::textSubTitle().applyTo(label);
    alignToLineStart(label);
    return label;
}

QLabel *HistoryTable::chipCell(const QString &text, QRgb background) {
    auto *chip = new QLabel(text, this);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setTextFormat(Qt::PlainText);
    chip->setAlignment(Qt::AlignCenter);
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("QLabel#statusChip { background: %1; border-radius: 10px; padding: 2px 12px; }")
                            .arg(QColor::fromRgba(background).name()));
    chip->setProperty("chipColor", QColor::fromRgba(background));
    StyleConstants::textCaptionBold().applyTo(chip);
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

void HistoryTable::addRow(const QList<QWidget *> &cells) {
    // The first data row goes to grid row 2; with three rows in place the next goes to 5.
    const int at = _rows + 2; // below the header and its rule
    for (int c = 0; c < cells.size(); ++c) {
        // setParent() hides a widget that comes from another parent, and a child made under a
        // visible table starts hidden, hence the show() below.
        cells.at(c)->setParent(this);
        _grid->addWidget(cells.at(c), at, c, Qt::AlignLeading | Qt::AlignVCenter);
        cells.at(c)->show();
    }
    _cells.append(cells);
    ++_rows;
}

// Deleting a widget also takes it out of the grid. The header and the rule aren't in _cells and
// stay. Pointers obtained from cell() dangle afterwards.
void HistoryTable::clearRows() {
    for (const auto &row : std::as_const(_cells))
        for (QWidget *cell : row)
            delete cell;
    _cells.clear();
    _rows = 0;
}

QWidget *HistoryTable::cell(int row, int column) const {
    if (row < 0 || row >= _cells.size() || column < 0 || column >= _cells.at(row).size())
        return nullptr;
    return _cells.at(row).at(column);
}

QString HistoryTable::cellText(int row, int column) const {
    QWidget *w = cell(row, column);
    if (!w)
        return {};
    // The cell itself is tried first, since findChild() looks only at descendants. A missing cell,
    // or one without a label, gives an empty string.
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *label = w->findChild<QLabel *>())
        return label->text();
    return {};
}

#include "moc_history_table.cpp"
