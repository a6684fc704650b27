/*
 * Shows the playback settings as rows of option buttons and a size slider, either as a full page
 * with a subtitle preview or as a compact panel over the video. The values live in the shared
 * cells of playerPreferences(), not in the widgets: a press or slider move writes the cell first
 * and may then send the choice through the updater. Changes of the cells come back through
 * _followCells(), which sets row visibility and the slider. The full page also loads the stored
 * record on opening and merges it with choices made meanwhile, while the panel shows the cells as
 * they stand.
 */
#include "ui/pages/player_settings/global_settings_page.h"

#include "core/repositories/player_settings/player_settings_apply.h"
#include "core/repositories/player_settings/player_settings_data_provider.h"
#include "core/repositories/player_settings/settings_updater.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/player_settings/option_button.h"
#include "ui/pages/player_settings/subtitle_preview.h"
#include "ui/pages/player_settings/subtitle_size_slider.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The symbol beside each row's heading.
QString rowIcon(SettingsRows::Row row) {
    using Row = SettingsRows::Row;
    // There is no default branch, so compilers that check enum switches can point out a row added
    // without an icon.
    switch (row) {
    case Row::DualCaptions:
        return QStringLiteral("language");
    case Row::SubtitleType:
        return QStringLiteral("badge-sub");
    case Row::Position:
        return QStringLiteral("setting-2");
    case Row::Size:
        return QStringLiteral("fullscreen");
    case Row::Color:
        return QStringLiteral("eye");
    case Row::Background:
        return QStringLiteral("category");
    case Row::Quality:
        return QStringLiteral("video");
    case Row::Speed:
        return QStringLiteral("clock");
    }
    return {};
}

// A white icon of the set recoloured (the set is built white).
QPixmap tinted(const QString &name, int side, const QColor &color, qreal ratio) {
    QPixmap pixmap = SvgIcon::pixmap(SvgIcon::assetPath(name), QSize(side, side), ratio);
    // A painter cannot be opened on a null pixmap, so a missing icon is passed on as it is.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha of what is already drawn and replaces its colour, so only the
    // icon's shape is tinted and not the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units while size() counts device pixels: a pixmap 40 pixels
    // wide at ratio 2 is filled over a width of 20.
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size() / ratio), color);
    return pixmap;
}

QString rowName(SettingsRows::Row row) {
    return QStringLiteral("row_") + SettingsRows::key(row);
}

} // namespace

GlobalSettingsPage::GlobalSettingsPage(bool playerPanel, bool offersEnglish, QWidget *parent)
    : QWidget(parent), _playerPanel(playerPanel), _offersEnglish(offersEnglish),
      _updater(SettingsUpdater::create()) {
    setObjectName(QStringLiteral("GlobalSettingsPage"));
    connect(_updater.get(), &SettingsUpdater::showError, this,
            [this](const QString &text) { SnackMixin::showError(this, text); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(playerPanel ? QMargins(20, 14, 20, 14) : QMargins(24, 8, 24, 16));
    outer->setSpacing(playerPanel ? 8 : 14);
    outer->addWidget(_buildHeader());

    QScrollArea *scroll = makeSlimScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 2, 8, 2);
    line->setSpacing(40);
    auto *column = new QVBoxLayout();
    column->setSpacing(12);
    for (Row row : SettingsRows::rows(playerPanel)) {
        QWidget *built = _buildRow(row, content);
        _rows.insert(row, built);
        column->addWidget(built);
    }
    column->addStretch(1);
    line->addLayout(column, 1);
    // Only the full page has room for the preview; in the panel none is created. The width is
    // fixed first and the height derived from it.
    if (!playerPanel) {
        auto *side = new QVBoxLayout();
        _preview = new SubtitlePreview(playerPreferences(), content);
        _preview->setFixedWidth(420);
        _preview->setFixedHeight(_preview->heightForWidth(420));
        side->addWidget(_preview);
        side->addStretch(1);
        line->addLayout(side);
    }
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The cells are shared, so they can also change from outside this page. The connections end
    // with the page, since it is their receiver.
    PlayerPreferences &cells = playerPreferences();
    connect(cells.selectedSubtitleTypeProvider.notifier(), &StateNotifier::changed, this,
            &GlobalSettingsPage::_followCells);
    connect(cells.selectedSubtitleEnglishPersian.notifier(), &StateNotifier::changed, this,
            &GlobalSettingsPage::_followCells);
    connect(cells.selectedSubtitleSizeProvider.notifier(), &StateNotifier::changed, this,
            &GlobalSettingsPage::_followCells);
    // The signals report only later changes, so the first state is set by hand, after all rows
    // exist.
    _followCells();

    if (!playerPanel)
        _load();
}

GlobalSettingsPage::~GlobalSettingsPage() = default;

void GlobalSettingsPage::paintEvent(QPaintEvent *) {
    if (!_playerPanel)
        return; // the page lies on the shell's background
    // The panel floats over the video: a dark, nearly opaque card.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(card, QColor(0x0D, 0x11, 0x17, 235));
}

QWidget *GlobalSettingsPage::_buildHeader() {
    auto *header = new QWidget(this);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (_playerPanel) {
        auto *close = new QToolButton(header);
        close->setObjectName(QStringLiteral("settingsClose"));
        close->setCursor(Qt::PointingHandCursor);
        close->setAutoRaise(true);
        close->setIcon(
            QIcon(tinted(QStringLiteral("close"), 22, StyleConstants::white(), devicePixelRatioF())));
        close->setIconSize(QSize(22, 22));
        close->setFixedSize(36, 36);
        close->setStyleSheet(
            QStringLiteral("QToolButton { border: none; border-radius: 18px; background: transparent; }"
                           "QToolButton:hover { background: #2A323D; }"));
        // The button only clears the shared overlay flag; hiding the panel is left to whoever
        // follows that cell.
        connect(close, &QToolButton::clicked, this,
                [] { playerPreferences().showSettingsOverlay.set(false); });
        _close = close;
        line->addWidget(close);
    }
    auto *title = new QLabel(QStringLiteral("تنظیمات پخش"), header);
    title->setObjectName(QStringLiteral("settingsTitle"));
    (_playerPanel ? StyleConstants::textTitle() : StyleConstants::textSemiHeader()).applyTo(title);
    line->addWidget(title);
    line->addStretch(1);
    return header;
}

QWidget *GlobalSettingsPage::_buildRow(Row row, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(rowName(row));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(_playerPanel ? 6 : 8);

    auto *heading = new QHBoxLayout();
    heading->setSpacing(8);
    auto *symbol = new QLabel(box);
    symbol->setPixmap(tinted(rowIcon(row), 20, StyleConstants::pink(), devicePixelRatioF()));
    symbol->setFixedSize(20, 20);
    heading->addWidget(symbol);
    auto *title = new QLabel(SettingsRows::heading(row), box);
    title->setObjectName(QStringLiteral("heading"));
    StyleConstants::textSubTitleBold().applyTo(title);
    heading->addWidget(title);
    heading->addStretch(1);
    column->addLayout(heading);

    // The size row has a slider instead of buttons and returns early, so it gets no entry in
    // _buttons.
    if (row == Row::Size) {
        _slider = new SubtitleSizeSlider(box);
        _slider->setMaximumWidth(480);
        connect(_slider, &QSlider::valueChanged, this, &GlobalSettingsPage::_sizeMoved);
        auto *line = new QHBoxLayout();
        line->addWidget(_slider, 1);
        line->addStretch(0);
        column->addLayout(line);
        return box;
    }

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    QList<OptionButton *> made;
    for (const ItemSelection &option : SettingsRows::options(row, _playerPanel, _offersEnglish)) {
        auto *button = new OptionButton(
            option, _playerPanel ? OptionButton::kCompactHeight : OptionButton::kHeight, box);
        // The option is captured by value because the list being looped over is a temporary that
        // is gone before any click.
        connect(button, &QAbstractButton::clicked, this, [this, option] { _press(option); });
        buttons->addWidget(button);
        made << button;
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    _buttons.insert(row, made);
    return box;
}

OptionButton *GlobalSettingsPage::optionButton(Row row, const QString &label) const {
    // A row without buttons yields an empty list here, so asking for the size row gives null, as
    // does an unknown label.
    for (OptionButton *button : _buttons.value(row))
        if (button->option().label == label)
            return button;
    return nullptr;
}

void GlobalSettingsPage::_press(const ItemSelection &option) {
    if (!option.enabled || !option.cell)
        return;
    // The cell is noted so that _load() can put this choice back after the stored record has
    // overwritten it.
    if (_loading)
        _changedWhileLoading.insert(option.cell);
    option.cell->set(option.value);
    // The keeper, when set, runs after the cell holds the new value. Returning true means it has
    // dealt with the choice, and nothing is sent.
    if (_keeper && _keeper(option))
        return;
    if (SettingsRows::sends(option, _playerPanel))
        _updater->updateSettings(option);
}

void GlobalSettingsPage::_sizeMoved(int sliderValue) {
    const int index = SettingsRows::sizeIndex(sliderValue);
    StateCell<int> &cell = playerPreferences().selectedSubtitleSizeProvider;
    {
        // The thumb stands on the chosen tick, not where the pointer let go.
        const QSignalBlocker quiet(_slider);
        _slider->setValue(SettingsRows::sliderPosition(index));
    }
    _slider->update();
    // Moving within one tick changes nothing: no request for the same size.
    if (cell.value() == index)
        return;
    if (_loading)
        _changedWhileLoading.insert(&cell);
    // Setting the cell also runs _followCells(), which puts the slider on the same tick with its
    // signals blocked.
    cell.set(index);
    _updater->updateSettings(SettingsRows::sizeOption(index));
}

void GlobalSettingsPage::_followCells() {
    for (auto it = _rows.cbegin(); it != _rows.cend(); ++it)
        it.value()->setVisible(SettingsRows::visible(it.key()));
    if (_slider) {
        // A change that comes from a cell must not pass for a move by the user, so _sizeMoved() is
        // kept from running.
        const QSignalBlocker quiet(_slider);
        _slider->setValue(
            SettingsRows::sliderPosition(playerPreferences().selectedSubtitleSizeProvider.value()));
        _slider->update();
    }
}

QCoro::Task<void> GlobalSettingsPage::_load() {
    // The page can be destroyed while the read is pending. The guarded pointer lives in the
    // coroutine and tells, after resuming, whether members may still be touched.
    QPointer<GlobalSettingsPage> self = this;
    // The task runs at once up to its first suspension, so the flag is already set when the
    // constructor returns and the first press is noted.
    _loading = true;
    BusyIndicator::instance().show();
    Query<PlayerSettingsDataModel> &query = playerSettingsDataProvider();
    query.invalidate();
    std::optional<PlayerSettingsDataModel> record;
    try {
        record = co_await query.read();
    } catch (const std::exception &e) {
        // The page stays as it is, showing the cells as they are.
        qDebug().noquote() << "Failed to get the player settings: " + QString::fromUtf8(e.what());
    }
    // The indicator is shared and was shown above, so it is dismissed before the check below;
    // otherwise it would stay up when the page is gone.
    BusyIndicator::instance().dismiss();
    if (!self)
        co_return;
    _loading = false;
    // After a failed read the record is empty: no cell is changed, but the noted cells are still
    // cleared and loaded() is still emitted.
    if (record) {
        QList<QPair<StateCell<int> *, int>> chosen;
        // The values are copied before the record is applied, as applying it overwrites the cells.
        // If the user chose 2 while the record says 0, the pair keeps 2, the cell becomes 0, and
        // the loop below sets it to 2 again. Reading the value only now means the last of several
        // presses counts. These writes send nothing, since requests start only in _press() and
        // _sizeMoved().
        for (StateCell<int> *cell : std::as_const(_changedWhileLoading))
            chosen.append({cell, cell->value()});
        applyToCells(*record);
        for (const auto &[cell, value] : std::as_const(chosen))
            cell->set(value);
    }
    _changedWhileLoading.clear();
    emit loaded();
}

#include "moc_global_settings_page.cpp"
