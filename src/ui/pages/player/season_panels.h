#pragma once

#include <QWidget>

#include <functional>

class PlayerSession;
class QVBoxLayout;

// The side panels of a series in the player: the seasons, and the episodes
// of the browsed season. Seasons without episodes are not offered.
class SeasonPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Seasons, Episodes };
    SeasonPanel(Kind kind, PlayerSession *session, QWidget *parent = nullptr);

    Kind kind() const { return _kind; }
    // The row texts, top to bottom (tests).
    QStringList rowTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *row(const QString &text, const QString &detail, bool current, std::function<void()> choose);

    Kind _kind;
    PlayerSession *_session;
    QVBoxLayout *_rows;
};
