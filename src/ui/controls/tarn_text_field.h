#pragma once

#include "tarn_text_controller.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The standard text input: an outlined box whose label always floats on its
// top edge, a hint while empty, an optional icon at the start edge (the right
// edge in the program's right-to-left layout) followed by a thin divider, and
// for hidden-text fields an eye button at the end edge that shows and hides
// the text. The outline turns pink while the field has the keyboard focus.
class TarnTextField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool textHidden READ isTextHidden WRITE setTextHidden NOTIFY textHiddenChanged)
    Q_PROPERTY(QColor outlineColor READ outlineColor)

public:
    // What the user is expected to type. It only hints input methods (as a
    // desktop keyboard would); it never filters what is typed.
    enum class InputKind { Text, Number, Phone, Email, Url, Multiline };

    struct Options {
        InputKind inputKind = InputKind::Text;
        bool enabled = true;
        bool hiddenText = false;
        // Full asset name of the icon at the start edge, e.g. "assets/images/atsign.svg".
        QString leftIcon;
        int minLines = 1;
        int maxLines = 1;
        // Shared text; the field makes a private one when none is given.
        TarnTextController *controller = nullptr;
    };

    static constexpr int kHeight = 70;

    TarnTextField(const QString &hint, const QString &label, const Options &options, QWidget *parent = nullptr);
    TarnTextField(const QString &hint, const QString &label, QWidget *parent = nullptr);
    ~TarnTextField() override;

    QString text() const;
    void setText(const QString &text);
    TarnTextController *controller() const { return _controller; }

    QString hint() const { return _hint; }
    QString label() const { return _label; }
    InputKind inputKind() const { return _options.inputKind; }
    bool isMultiLine() const { return _plainEdit != nullptr; }

    // The editing widget (a QLineEdit, or a QPlainTextEdit for multi-line fields).
    QWidget *editor() const;
    QLineEdit *lineEdit() const { return _lineEdit; }
    QPlainTextEdit *plainTextEdit() const { return _plainEdit; }

    // Hidden-text fields only; both are null/false otherwise.
    bool hasHiddenTextMode() const { return _options.hiddenText; }
    QAbstractButton *eyeButton() const;
    // "assets/images/eye_off.svg" while the text is hidden, "assets/images/eye_on.svg" while shown.
    QString eyeIconAsset() const;
    bool isTextHidden() const { return _hidden; }
    void setTextHidden(bool hidden);

    // Pink while the field has focus, 0xFF303032 otherwise.
    QColor outlineColor() const;

    // Width as a share of the window's width (0.3 by default). Zero leaves the
    // width to the surrounding layout.
    void setWidthFraction(double fraction);
    double widthFraction() const { return _widthFraction; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString &text);
    void textHiddenChanged(bool hidden);
    // Return pressed in a single-line field.
    void submitted(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildEditor();
    void _applyHiddenState();
    void _applyTextAlignment();
    void _layoutChildren();
    void _followWindowWidth();
    void _updateHeight();
    int _visibleLines() const;
    QRectF _boxRect() const;
    QRect _logicalToVisual(const QRect &logical) const;

    QString _hint;
    QString _label;
    Options _options;
    TarnTextController *_controller = nullptr;
    QLineEdit *_lineEdit = nullptr;
    QPlainTextEdit *_plainEdit = nullptr;
    QToolButton *_eye = nullptr;
    QPixmap _leftIconPixmap;
    QPointer<QWidget> _watchedWindow;
    double _widthFraction = 0.3;
    bool _hidden = false;
    bool _syncing = false;
};
