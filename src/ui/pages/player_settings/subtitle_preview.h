#pragma once

#include <QWidget>

struct PlayerPreferences;

// The settings page's illustration: a small screen with a sample caption
// drawn the way the player would draw it with the chosen subtitle language,
// dual captions, position, size, colour and background. It redraws when one
// of those preferences changes.
class SubtitlePreview : public QWidget {
    Q_OBJECT
public:
    explicit SubtitlePreview(PlayerPreferences &cells, QWidget *parent = nullptr);

    // The caption lines shown now, top to bottom (none when subtitles are off).
    QStringList lines() const;

    QSize sizeHint() const override { return {420, 236}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlayerPreferences &_cells;
};
