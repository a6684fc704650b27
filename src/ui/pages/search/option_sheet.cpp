/*
 * Shows a filter category's options as rows of buttons and passes the chosen key to a callback.
 * open() first reads the options asynchronously, while openWith() takes them ready; both end in
 * the constructor, which sets the sheet's height and fills the rows. Typing in the search field
 * runs _fill() again, which replaces all the rows with those that match. A click goes through
 * choose(), which calls back and then closes the sheet.
 */
#include "ui/pages/search/option_sheet.h"
#include "ui/controls/button_text.h"

#include "core/repositories/search/filter_categories_provider.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kMaxHeightShare = 0.6;

struct Fields {
    std::optional<FilterCategoryDataModel> data;
};

// Turns any exception from the read into an empty `data`, so the callback in open() still runs and
// can take the busy overlay away.
QCoro::Task<Fields> readFields() {
    Fields out;
    try {
        out.data = co_await filterCategoriesProvider().read();
    } catch (...) {
        out.data.reset(); // the API client already told the user; no sheet opens
    }
    co_return Fields(out);
}

} // namespace

OptionSheet::OptionSheet(QWidget *window, QString key, QList<FilterOption> options, QString current,
                         Choose choose)
    : OverlayPanel(window, 1.0), _key(std::move(key)), _options(std::move(options)),
      _current(std::move(current)), _choose(std::move(choose)) {
    setObjectName(QStringLiteral("OptionSheet"));
    // Sixty per cent of the window at most; fewer options make a lower sheet.
    const int rowsHeight = int(_options.size()) * 48 + 60 + (_options.size() > searchFieldThreshold ? 56 : 0);
    const int windowHeight = window ? window->height() : 768;
    // The lower bound of 1 prevents a division by zero for a window that has no height yet.
    setBoxHeightShare(std::min(kMaxHeightShare, double(rowsHeight) / std::max(1, windowHeight)));
    setBottomSheet(true);

    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(24, 10, 24, 12);
    column->setSpacing(8);
    auto *handle = new QWidget(box());
    handle->setObjectName(QStringLiteral("dragHandle"));
    handle->setFixedSize(48, 5);
    handle->setStyleSheet(QStringLiteral("background: #3F3F3F; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);

    if (_options.size() > searchFieldThreshold) {
        _search = new QLineEdit(box());
        _search->setObjectName(QStringLiteral("optionSearch"));
        _search->setPlaceholderText(QStringLiteral("جستجو"));
        _search->setFont(StyleConstants::textSubTitle().font);
        _search->setMinimumHeight(44);
        _search->setStyleSheet(
            QStringLiteral("QLineEdit { color: white; background: #161D27; border: 1px solid "
                           "#303032; border-radius: 10px; padding: 0 12px; }"));
        connect(_search, &QLineEdit::textChanged, this, &OptionSheet::_fill);
        column->addWidget(_search);
    }

    QScrollArea *scroll = makeSlimScrollArea(box());
    auto *host = new QWidget(scroll);
    _rowsColumn = new QVBoxLayout(host);
    _rowsColumn->setContentsMargins(0, 0, 0, 0);
    _rowsColumn->setSpacing(0);
    // This stretch stays last in the column: _fill() inserts rows by index ahead of it, so a short
    // list sits at the top.
    _rowsColumn->addStretch(1);
    scroll->setWidget(host);
    column->addWidget(scroll, 1);
    _fill(QString());
}

// Keeps the order of the options. Empty text is contained in every string, so _fill(QString())
// lists them all.
QList<FilterOption> OptionSheet::matching(const QList<FilterOption> &options, const QString &typed) {
    const QString wanted = typed.toLower();
    QList<FilterOption> out;
    for (const FilterOption &o : options) {
        if (o.text.toLower().contains(wanted))
            out.append(o);
    }
    return out;
}

// Searches only the rows now shown, so an option filtered out by the search gives null. It
// compares the stored property because the button's own text has passed through buttonText(). With
// equal texts the first row wins.
QPushButton *OptionSheet::row(const QString &text) const {
    for (QPushButton *r : _rows) {
        if (r->property("optionText").toString() == text)
            return r;
    }
    return nullptr;
}

bool OptionSheet::isPink(const QPushButton *row) const {
    return row && row->property("pink").toBool();
}

void OptionSheet::choose(const FilterOption &option) {
    if (_choose)
        _choose(_key, option.key);
    close(); // deletes the sheet once the click is handled
}

// Old rows are deleted later, by the event loop, but leave _rows at once, so row() and rows() see
// only the new ones. Inserting from index 0 puts the new rows ahead of any old ones still in the
// layout.
void OptionSheet::_fill(const QString &typed) {
    for (QPushButton *r : _rows)
        r->deleteLater();
    _rows.clear();
    const QIcon label(SvgIcon::pixmap(QStringLiteral("assets/images/category.svg"), QSize(18, 18), 2.0));
    int at = 0;
    for (const FilterOption &option : matching(_options, typed)) {
        auto *row = new QPushButton(buttonText(option.text), _rowsColumn->parentWidget());
        row->setObjectName(QStringLiteral("option"));
        row->setProperty("optionText", option.text);
        row->setProperty("optionKey", option.key);
        const bool pink = option.key == _current;
        row->setProperty("pink", pink);
        row->setIcon(label);
        row->setIconSize(QSize(18, 18));
        row->setCursor(Qt::PointingHandCursor);
        row->setFont(StyleConstants::textTitleNormal().font);
        row->setMinimumHeight(48);
        // "left" in a style sheet is the button's start edge: the right one here.
        row->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                          "text-align: left; padding: 0 8px; }"
                                          "QPushButton:hover { background: #161D27; border-radius: 8px; }")
                               .arg(pink ? StyleConstants::pink().name() : QStringLiteral("white")));
        // The option is copied into the handler, since the filtered list it comes from is a
        // temporary that ends with the loop.
        connect(row, &QPushButton::clicked, this, [this, option] { choose(option); });
        _rowsColumn->insertWidget(at++, row);
        _rows.append(row);
    }
}

void OptionSheet::open(QWidget *window, const QString &key, const QueryParams &params, Choose choose) {
    QPointer<QWidget> target = window;
    BusyIndicator::instance().show();
    QCoro::connect(readFields(), window, [target, key, params, choose](Fields fields) {
        // Dismissed before the checks, so that a failed read does not leave the overlay up.
        BusyIndicator::instance().dismiss();
        if (!target || !fields.data)
            return;
        openWith(target, key, fields.data->options(key), params, choose);
    });
}

// The value stored in `params` under `key` becomes the sheet's current one, and the row whose
// option key equals it is drawn pink.
OptionSheet *OptionSheet::openWith(QWidget *window, const QString &key, const QList<FilterOption> &options,
                                   const QueryParams &params, Choose choose) {
    auto *sheet = new OptionSheet(window, key, options, params.value(key), std::move(choose));
    sheet->present();
    return sheet;
}

#include "moc_option_sheet.cpp"
