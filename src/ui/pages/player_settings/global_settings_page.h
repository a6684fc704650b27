#pragma once

#include "core/repositories/player_settings/settings_rows.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class OptionButton;
class QAbstractButton;
class SettingsUpdater;
class SubtitlePreview;
class SubtitleSizeSlider;

// The playback preferences, in one of two forms:
// - the settings page on the landing shell's stack ("تنظیمات پخش"), which
//   reads the user's saved preferences afresh each time it opens and shows an
//   illustration of the captions beside the rows;
// - the panel over the player (`playerPanel`), which shows the cells as they
//   are, closes itself with its close control, offers the speed instead of the
//   quality and never sends a speed change. Choices that need English
//   subtitles ("فعال", "انگلیسی", "بالا") work there only when the title
//   offers them (`offersEnglish`).
// Every choice sets its cell and is saved at the service, unless a keeper
// takes it (see setChoiceKeeper). The buttons and rows
// follow the cells in place; nothing is rebuilt.
class GlobalSettingsPage : public QWidget {
    Q_OBJECT
public:
    using Row = SettingsRows::Row;

    explicit GlobalSettingsPage(bool playerPanel = false, bool offersEnglish = false,
                                QWidget *parent = nullptr);
    ~GlobalSettingsPage() override;

    bool isPlayerPanel() const { return _playerPanel; }
    bool offersEnglish() const { return _offersEnglish; }
    // The settings page's fetch is running.
    bool isLoading() const { return _loading; }

    QWidget *rowWidget(Row row) const { return _rows.value(row); }
    QList<OptionButton *> optionButtons(Row row) const { return _buttons.value(row); }
    OptionButton *optionButton(Row row, const QString &label) const;
    SubtitleSizeSlider *sizeSlider() const { return _slider; }
    SubtitlePreview *preview() const { return _preview; }
    QAbstractButton *closeButton() const { return _close; }
    SettingsUpdater &updater() const { return *_updater; }

    // Takes a choice before it is sent to the service: when the keeper returns
    // true the choice is kept elsewhere (a series player remembers its own
    // caption language) and the account's preference stays as it is.
    using ChoiceKeeper = std::function<bool(const ItemSelection &option)>;
    void setChoiceKeeper(ChoiceKeeper keeper) { _keeper = std::move(keeper); }

signals:
    // The settings page's fetch has ended, with or without a record.
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_buildRow(Row row, QWidget *parent);
    QWidget *_buildHeader();
    void _press(const ItemSelection &option);
    void _sizeMoved(int sliderValue);
    void _followCells();
    QCoro::Task<void> _load();

    bool _playerPanel;
    bool _offersEnglish;
    bool _loading = false;
    std::shared_ptr<SettingsUpdater> _updater;
    ChoiceKeeper _keeper;
    QMap<Row, QWidget *> _rows;
    QMap<Row, QList<OptionButton *>> _buttons;
    SubtitleSizeSlider *_slider = nullptr;
    SubtitlePreview *_preview = nullptr;
    QAbstractButton *_close = nullptr;
    // Cells the user changed while the page's fetch was on its way: the
    // fetched record must not undo those choices.
    QSet<StateCell<int> *> _changedWhileLoading;
};
