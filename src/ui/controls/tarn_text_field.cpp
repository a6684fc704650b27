/*
 * Draws an outlined text field with a label set into its top edge and places a real Qt editor
 * inside it, either a single-line or a multi-line one. The controller holds the text: typing goes
 * from the editor to the controller, outside changes go from the controller to the editor, and
 * _syncing keeps the two from answering each other. Positions are computed left to right and
 * mirrored at the end for right-to-left. Event filters on the editor and on the window repaint the
 * outline and keep a fractional width up to date.
 */
#include "tarn_text_field.h"

#include "svg_icon.h"
#include "ui/style/style_constants.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSidePadding = 12;   // between the outline and the content
constexpr int kLabelInset = 10;    // start of the label's notch in the outline
constexpr int kLabelGap = 4;       // free outline on each side of the label
constexpr int kIconSize = 20;
constexpr int kIconGap = 8;        // between the icon, the divider and the text
constexpr qreal kDividerWidth = 0.5;
constexpr int kDividerHeight = 12;
constexpr int kEyeButtonSize = 32;
constexpr qreal kCornerRadius = 4;
constexpr int kDefaultWidth = 360; // when there is no window to follow

const QString kEyeOff = QStringLiteral("assets/images/eye_off.svg");
const QString kEyeOn = QStringLiteral("assets/images/eye_on.svg");

// Draws the hint in its own typeface while the editor is empty.
void paintHint(QWidget *target, const QRect &area, const QString &hint) {
    if (hint.isEmpty())
        return;
    const TextStyle style{StyleConstants::yekan(StyleConstants::Yekan::Light, 12), StyleConstants::hintGrey()};
    QPainter painter(target);
    painter.setFont(style.font);
    painter.setPen(style.color);
    // A hint wider than the area ends in an ellipsis instead of spilling over the outline.
    const QString shown = QFontMetrics(style.font).elidedText(hint, Qt::ElideRight, area.width());
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
}

// Paints its own hint after the normal painting instead of using Qt's placeholder, so the hint can
// have a typeface and colour different from the typed text.
class HintLineEdit : public QLineEdit {
public:
    HintLineEdit(const QString &hint, QWidget *parent) : QLineEdit(parent), _hint(hint) {}

protected:
    void paintEvent(QPaintEvent *event) override {
        QLineEdit::paintEvent(event);
        if (!text().isEmpty())
            return;
        QStyleOptionFrame option;
        initStyleOption(&option);
        QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        area = area.marginsRemoved(textMargins());
        area.adjust(2, 0, -2, 0); // the line edit's own horizontal text margin
        paintHint(this, area, _hint);
    }

private:
    QString _hint;
};

// The multi-line twin of the class above. A plain text edit draws on its viewport, so the hint
// must be painted there too, within the height of the first line.
class HintPlainTextEdit : public QPlainTextEdit {
public:
    HintPlainTextEdit(const QString &hint, QWidget *parent) : QPlainTextEdit(parent), _hint(hint) {}

protected:
    void paintEvent(QPaintEvent *event) override {
        QPlainTextEdit::paintEvent(event);
        if (!document()->isEmpty())
            return;
        const int margin = int(document()->documentMargin());
        QRect area = viewport()->rect().adjusted(margin, margin, -margin, 0);
        area.setHeight(fontMetrics().lineSpacing());
        paintHint(viewport(), area, _hint);
    }

private:
    QString _hint;
};

// The type name becomes the selector, so the rule reaches that class of editor. The password
// character has an effect on line edits alone.
QString editorStyleSheet(const char *type) {
    // U+2022 is the dot hidden characters are drawn with.
    return QStringLiteral("%1 { background: transparent; border: none; color: #FFFFFF;"
                          " selection-background-color: #FF437E; selection-color: #FFFFFF;"
                          " lineedit-password-character: 8226; }")
        .arg(QLatin1String(type));
}

// These hints shape on-screen keyboards and input methods; they do not check the text, so a Number
// field can still receive letters from a hardware keyboard or a paste.
Qt::InputMethodHints hintsFor(TarnTextField::InputKind kind) {
    switch (kind) {
    case TarnTextField::InputKind::Number:
        return Qt::ImhDigitsOnly;
    case TarnTextField::InputKind::Phone:
        return Qt::ImhDialableCharactersOnly;
    case TarnTextField::InputKind::Email:
        return Qt::ImhEmailCharactersOnly;
    case TarnTextField::InputKind::Url:
        return Qt::ImhUrlCharactersOnly;
    case TarnTextField::InputKind::Multiline:
        return Qt::ImhMultiLine;
    case TarnTextField::InputKind::Text:
        break;
    }
    return Qt::ImhNone;
}

} // namespace

TarnTextField::TarnTextField(const QString &hint, const QString &label, QWidget *parent)
    : TarnTextField(hint, label, Options{}, parent) {}

TarnTextField::TarnTextField(const QString &hint, const QString &label, const Options &options, QWidget *parent)
    : QWidget(parent), _hint(hint), _label(label), _options(options) {
    // The line limits are put in order before anything reads them: minLines 3 with maxLines 1
    // gives 3 and 3. A final maxLines above 1 is what selects the multi-line editor.
    _options.minLines = std::max(1, _options.minLines);
    _options.maxLines = std::max(_options.minLines, _options.maxLines);
    // Hidden text is a single-line affair.
    if (_options.hiddenText) {
        _options.minLines = 1;
        _options.maxLines = 1;
    }
    _hidden = _options.hiddenText;
    // A controller passed in stays with its owner and has to outlive the field's use of it, while
    // one made here is a child of the field. It must exist before _buildEditor(), which reads its
    // text.
    _controller = _options.controller ? _options.controller : new TarnTextController(this);

    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    if (!_options.leftIcon.isEmpty())
        _leftIconPixmap = SvgIcon::pixmap(_options.leftIcon, QSize(kIconSize, kIconSize), devicePixelRatioF());

    _buildEditor();
    // Focus given to the field goes on to the editor, so callers can call setFocus() on the field
    // itself.
    setFocusProxy(editor());

    if (_options.hiddenText) {
        _eye = new QToolButton(this);
        _eye->setObjectName(QStringLiteral("tarnEyeButton"));
        _eye->setAutoRaise(true);
        _eye->setFocusPolicy(Qt::NoFocus); // keep the caret in the text while toggling
        _eye->setCursor(Qt::PointingHandCursor);
        _eye->setFixedSize(kEyeButtonSize, kEyeButtonSize);
        _eye->setIconSize(QSize(kIconSize, kIconSize));
        _eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(_eye, &QToolButton::clicked, this, [this] { setTextHidden(!_hidden); });
    }
    _applyHiddenState();

    // Handles changes that come from outside, such as setText() or another field on the same
    // controller. When this field's own editor caused the change, _syncing is already set and the
    // editor's handler emits textChanged, so listeners hear of it once either way.
    connect(_controller, &TarnTextController::textChanged, this, [this](const QString &value) {
        if (_syncing)
            return;
        _syncing = true;
        // Setting a text resets the caret and the undo history, so an editor that already shows
        // the value is left alone.
        if (_lineEdit && _lineEdit->text() != value)
            _lineEdit->setText(value);
        if (_plainEdit && _plainEdit->toPlainText() != value)
            _plainEdit->setPlainText(value);
        _syncing = false;
        if (_plainEdit)
            _updateHeight();
        emit textChanged(value);
    });

    setEnabled(_options.enabled);
    _updateHeight();
}

TarnTextField::~TarnTextField() = default;

// Creates exactly one of _lineEdit and _plainEdit; the other stays null, and the rest of the class
// tests these pointers to tell the two forms apart.
void TarnTextField::_buildEditor() {
    const TextStyle textStyle = StyleConstants::textSubTitle();
    const bool multi = _options.maxLines > 1;
    if (multi) {
        auto *edit = new HintPlainTextEdit(_hint, this);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setStyleSheet(editorStyleSheet("QPlainTextEdit"));
        edit->viewport()->setAutoFillBackground(false);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->document()->setDocumentMargin(0);
        // Filled before the signal is connected, so the starting text is not reported as an edit.
        edit->setPlainText(_controller->text());
        _plainEdit = edit;
        connect(edit, &QPlainTextEdit::textChanged, this, [this] {
            if (_syncing)
                return;
            _syncing = true;
            _controller->setText(_plainEdit->toPlainText());
            _syncing = false;
            emit textChanged(_plainEdit->toPlainText());
            _updateHeight();
        });
    } else {
        auto *edit = new HintLineEdit(_hint, this);
        edit->setFrame(false);
        edit->setStyleSheet(editorStyleSheet("QLineEdit"));
        edit->setText(_controller->text());
        _lineEdit = edit;
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &value) {
            if (_syncing)
                return;
            _syncing = true;
            _controller->setText(value);
            _syncing = false;
            emit textChanged(value);
        });
        // Enter submits here; in the multi-line editor it starts a new line, and submitted is not
        // emitted.
        connect(edit, &QLineEdit::returnPressed, this, [this] { emit submitted(text()); });
    }
    QWidget *e = editor();
    textStyle.applyTo(e);
    _applyTextAlignment();
    e->setInputMethodHints(hintsFor(_options.inputKind));
    // Lets eventFilter() see the editor's focus changes, on which the outline colour depends.
    e->installEventFilter(this);
}

// AlignAbsolute is needed because Qt otherwise swaps left and right in a right-to-left widget,
// which would undo the side chosen here. It has to run again when the layout direction changes.
void TarnTextField::_applyTextAlignment() {
    // Text starts where the label and the hint start (the right edge in
    // right-to-left) whatever script it is typed in; by default Qt would align
    // each text by its own direction and send Latin e-mail addresses left.
    const Qt::Alignment side = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    if (_lineEdit)
        _lineEdit->setAlignment(side | Qt::AlignVCenter);
    if (_plainEdit) {
        QTextOption option = _plainEdit->document()->defaultTextOption();
        option.setAlignment(side);
        _plainEdit->document()->setDefaultTextOption(option);
    }
}

QWidget *TarnTextField::editor() const {
    return _lineEdit ? static_cast<QWidget *>(_lineEdit) : static_cast<QWidget *>(_plainEdit);
}

QAbstractButton *TarnTextField::eyeButton() const { return _eye; }

QString TarnTextField::text() const { return _controller->text(); }

void TarnTextField::setText(const QString &text) { _controller->setText(text); }

QString TarnTextField::eyeIconAsset() const {
    if (!_options.hiddenText)
        return {};
    return _hidden ? kEyeOff : kEyeOn;
}

// Does nothing for a field that was not created with hiddenText, so such a field cannot be turned
// into a password field later.
void TarnTextField::setTextHidden(bool hidden) {
    if (!_options.hiddenText || hidden == _hidden)
        return;
    _hidden = hidden;
    _applyHiddenState();
    emit textHiddenChanged(_hidden);
}

void TarnTextField::_applyHiddenState() {
    if (!_options.hiddenText || !_lineEdit)
        return;
    // The echo mode changes how the text is drawn, not the text itself, so the controller is not
    // involved.
    _lineEdit->setEchoMode(_hidden ? QLineEdit::Password : QLineEdit::Normal);
    // Hidden text must not reach input-method prediction or history.
    Qt::InputMethodHints hints = hintsFor(_options.inputKind) | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    // Showing the text drops these two hints, but prediction and automatic capitals stay off in
    // both states.
    if (_hidden)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    _lineEdit->setInputMethodHints(hints);
    if (_eye) {
        // Both densities, so the icon stays sharp on high-density screens.
        QIcon icon;
        for (const qreal dpr : {1.0, 2.0})
            icon.addPixmap(SvgIcon::pixmap(eyeIconAsset(), QSize(kIconSize, kIconSize), dpr));
        _eye->setIcon(icon);
    }
}

QColor TarnTextField::outlineColor() const {
    const QWidget *e = editor();
    return e && e->hasFocus() ? StyleConstants::pink() : StyleConstants::fieldOutline();
}

// A fraction of 0.4 in a window 1200 wide fixes the width at 480. Negative values count as 0,
// which means the window is not followed.
void TarnTextField::setWidthFraction(double fraction) {
    _widthFraction = std::max(0.0, fraction);
    _followWindowWidth();
    updateGeometry();
}

int TarnTextField::_visibleLines() const {
    if (!_plainEdit)
        return 1;
    // Count laid-out lines (wrapped lines included).
    int lines = 0;
    // A block that is not laid out yet may report no lines, so it counts as one. With limits 2 and
    // 5, seven wrapped lines give 5 and an empty text gives 2.
    for (QTextBlock block = _plainEdit->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::clamp(lines, _options.minLines, _options.maxLines);
}

void TarnTextField::_updateHeight() {
    const int lineSpacing = QFontMetrics(StyleConstants::textSubTitle().font).lineSpacing();
    // One line takes kHeight and each further line adds one line spacing, so three lines give
    // kHeight plus two spacings. The resize that follows places the editor again through
    // resizeEvent().
    setFixedHeight(kHeight + (_visibleLines() - 1) * lineSpacing);
}

QSize TarnTextField::sizeHint() const {
    int width = kDefaultWidth;
    const QWidget *win = window();
    if (_widthFraction > 0 && win && win != this)
        width = int(std::lround(win->width() * _widthFraction));
    return {width, height()};
}

// Comes to 12 * 2 + 32 + 40 = 96 wide, with room for the eye button whether or not there is one.
QSize TarnTextField::minimumSizeHint() const { return {kSidePadding * 2 + kEyeButtonSize + 40, height()}; }

// The outline starts half a text height down, so its top edge runs through the middle of the
// label. The half pixels centre the one-pixel pen on the pixel grid: a font height of 21 in a 200
// by 60 field gives x 0.5, y 10.5, width 199 and height 49.
QRectF TarnTextField::_boxRect() const {
    const QFontMetricsF fm(StyleConstants::textSubTitle().font);
    const qreal top = std::floor(fm.height() / 2.0);
    return QRectF(0.5, top + 0.5, width() - 1.0, height() - top - 1.0);
}

QRect TarnTextField::_logicalToVisual(const QRect &logical) const {
    return QStyle::visualRect(layoutDirection(), rect(), logical);
}

void TarnTextField::_layoutChildren() {
    const QRect box = _boxRect().toAlignedRect();
    int start = kSidePadding; // logical x where the text may begin
    // With an icon the text begins at 12 + 20 + 8 + 1 + 8 = 49; the half-pixel divider is rounded
    // up to a whole one.
    if (!_leftIconPixmap.isNull())
        start += kIconSize + kIconGap + int(std::ceil(kDividerWidth)) + kIconGap;
    int end = width() - kSidePadding;
    if (_eye) {
        const int eyeX = kSidePadding / 2;
        const int eyeY = box.center().y() - kEyeButtonSize / 2;
        // The eye sits at the end edge: logical right, visual left in right-to-left.
        const QRect logical(width() - eyeX - kEyeButtonSize, eyeY, kEyeButtonSize, kEyeButtonSize);
        _eye->setGeometry(_logicalToVisual(logical));
        // In a field 360 wide the eye's logical left is 360 - 6 - 32 = 322 and the text ends at
        // 318; without an eye it ends at 348.
        end = logical.left() - 4;
    }
    QWidget *e = editor();
    int editorHeight = e->sizeHint().height();
    if (_plainEdit) {
        const int lineSpacing = _plainEdit->fontMetrics().lineSpacing();
        editorHeight = _visibleLines() * lineSpacing + 4;
    }
    editorHeight = std::min(editorHeight, box.height() - 4);
    // A field too narrow for its icons gives the editor a width of 0 rather than a negative one.
    const QRect logical(start, box.center().y() - editorHeight / 2 + 1, std::max(0, end - start), editorHeight);
    e->setGeometry(_logicalToVisual(logical));
}

void TarnTextField::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = _boxRect();

    const TextStyle labelStyle = StyleConstants::textSubTitle();
    const QFontMetricsF fm(labelStyle.font);
    const qreal labelWidth = std::min<qreal>(fm.horizontalAdvance(_label), width() - 2 * (kLabelInset + kLabelGap));

    // The outline, with a gap in its top edge where the label sits.
    painter.save();
    if (!_label.isEmpty()) {
        // A label 50 wide cuts a gap of 58 starting at 10, reaching just below the outline's top
        // edge. Clipping it out leaves the background visible there, whatever its colour.
        QRect notch(kLabelInset, 0, int(std::ceil(labelWidth)) + 2 * kLabelGap, int(box.top()) + 2);
        notch = _logicalToVisual(notch);
        QRegion clip(rect());
        clip -= QRegion(notch);
        painter.setClipRegion(clip);
    }
    painter.setPen(QPen(outlineColor(), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    // The clip has to go before the label is drawn, because the label lies in the very area that
    // was cut out.
    painter.restore();

    if (!_label.isEmpty()) {
        // The extra pixel keeps rounding from eliding a label that fits.
        const QRect labelRect = _logicalToVisual(
            QRect(kLabelInset + kLabelGap, 0, int(std::ceil(labelWidth)) + 1, int(std::ceil(fm.height()))));
        painter.setFont(labelStyle.font);
        painter.setPen(labelStyle.color);
        const QString shown = fm.elidedText(_label, Qt::ElideRight, labelRect.width());
        painter.drawText(labelRect, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
    }

    if (!_leftIconPixmap.isNull()) {
        // The field may have moved to a screen with another pixel ratio since the icon was
        // rendered.
        if (!qFuzzyCompare(_leftIconPixmap.devicePixelRatio(), devicePixelRatioF()))
            _leftIconPixmap = SvgIcon::pixmap(_options.leftIcon, QSize(kIconSize, kIconSize), devicePixelRatioF());
        const int cy = int(box.center().y());
        const QRect iconRect = _logicalToVisual(QRect(kSidePadding, cy - kIconSize / 2, kIconSize, kIconSize));
        painter.drawPixmap(iconRect, _leftIconPixmap);
        const qreal dividerX = kSidePadding + kIconSize + kIconGap;
        // Mirrored by hand because _logicalToVisual() works in whole pixels and would lose the 0.5
        // width. The divider stands at 40, so in a field 360 wide it moves to 319.5.
        QRectF divider(dividerX, cy - kDividerHeight / 2.0, kDividerWidth, kDividerHeight);
        if (layoutDirection() == Qt::RightToLeft)
            divider.moveLeft(width() - dividerX - kDividerWidth);
        painter.fillRect(divider, StyleConstants::hintGrey());
    }
}

void TarnTextField::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _layoutChildren();
}

void TarnTextField::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        _applyTextAlignment();
        _layoutChildren();
        update();
    } else if (event->type() == QEvent::ParentChange) {
        _followWindowWidth();
    }
}

void TarnTextField::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Moving an ancestor to another window sends this field no ParentChange, so the window is
    // looked up again on each show.
    _followWindowWidth();
    _layoutChildren();
}

void TarnTextField::_followWindowWidth() {
    QWidget *win = window();
    if (win == this)
        win = nullptr;
    if (_watchedWindow != win) {
        // The old window must stop reporting here, or the filter would stay on a window the field
        // has left.
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = win;
        if (win)
            win->installEventFilter(this);
    }
    if (_watchedWindow && _widthFraction > 0)
        setFixedWidth(int(std::lround(_watchedWindow->width() * _widthFraction)));
}

// Only observes: the events go on to the editor and the window as usual. The window's resize
// matters because a layout alone would not apply the fraction.
bool TarnTextField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _watchedWindow && event->type() == QEvent::Resize) {
        if (_widthFraction > 0)
            setFixedWidth(int(std::lround(_watchedWindow->width() * _widthFraction)));
    } else if (watched == editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_tarn_text_field.cpp"
