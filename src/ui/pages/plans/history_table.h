#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;

// A table of the history screens: a header row and rows of cells, each
// cell a widget (text, an amount, a status chip). Rows are given whole.
class HistoryTable : public QWidget {
    Q_OBJECT
public:
    explicit HistoryTable(const QStringList &headers, QWidget *parent = nullptr);

    int rowCount() const { return _rows; }
    int columnCount() const { return int(_headers.size()); }
    QStringList headers() const { return _headers; }
    // The cells own nothing yet; the table takes them.
    void addRow(const QList<QWidget *> &cells);
    void clearRows();
    QWidget *cell(int row, int column) const;
    // The text a cell shows (its first label's, for compound cells).
    QString cellText(int row, int column) const;

    // A plain text cell.
    QLabel *textCell(const QString &text);
    // A status chip: the text on a rounded background.
    QLabel *chipCell(const QString &text, QRgb background);

private:
    QStringList _headers;
    QGridLayout *_grid;
    QList<QList<QWidget *>> _cells;
    int _rows = 0;
};
