#pragma once

#include "core/repositories/search/search_data_model.h"
#include "core/state/query_params.h"
#include "ui/controls/overlay_panel.h"

#include <QList>
#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The choices of one filter category in a bottom sheet: a search field on
// top when there are more than ten, one row per option (pink for the value
// stored under the sheet's key). Choosing stores the option's key and closes.
class OptionSheet : public OverlayPanel {
    Q_OBJECT
public:
    using Choose = std::function<void(const QString &key, const QString &value)>;
    static constexpr int searchFieldThreshold = 10;

    OptionSheet(QWidget *window, QString key, QList<FilterOption> options, QString current, Choose choose);

    // The options whose text contains the typed text, case aside.
    static QList<FilterOption> matching(const QList<FilterOption> &options, const QString &typed);

    QString key() const { return _key; }
    QLineEdit *searchField() const { return _search; }
    QList<QPushButton *> rows() const { return _rows; }
    QPushButton *row(const QString &text) const;
    bool isPink(const QPushButton *row) const;
    void choose(const FilterOption &option);

    // Reads the filter options (busy overlay meanwhile) and opens the sheet
    // of `key`; a failed read opens nothing. `window` may go meanwhile.
    static void open(QWidget *window, const QString &key, const QueryParams &params, Choose choose);
    // The same for options known beforehand (the broadcast days).
    static OptionSheet *openWith(QWidget *window, const QString &key, const QList<FilterOption> &options,
                                 const QueryParams &params, Choose choose);

private:
    void _fill(const QString &typed);

    QString _key;
    QList<FilterOption> _options;
    QString _current;
    Choose _choose;
    QLineEdit *_search = nullptr;
    QVBoxLayout *_rowsColumn = nullptr;
    QList<QPushButton *> _rows;
};
