#pragma once

#include <QWidget>

class NetworkImage;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVariantAnimation;

// What the player shows until a picture plays: the title's cover under a
// dark veil, a back button with the name at the top left, and in the middle
// the loading animation, the pink play button, or a message with a retry.
class PlayerLoadingScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Loading, PlayButton, Failure };

    explicit PlayerLoadingScreen(QWidget *parent = nullptr);

    void setCover(const QString &url);
    void setName(const QString &name);
    void setMode(Mode mode, const QString &message = QString());

    Mode mode() const { return _mode; }
    QString message() const;
    QPushButton *backButton() const { return _back; }
    QPushButton *playButton() const { return _play; }
    QPushButton *retryButton() const { return _retry; }

signals:
    void backRequested();
    void playRequested();
    void retryRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    NetworkImage *_cover;
    QWidget *_veil;
    QPushButton *_back;
    QLabel *_name;
    QStackedLayout *_centre;
    QWidget *_loading;
    QWidget *_playArea;
    QPushButton *_play;
    QWidget *_failure;
    QLabel *_failureText;
    QPushButton *_retry;
    QPushButton *_failureBack;
    QVariantAnimation *_ripple;
    Mode _mode = Mode::Loading;
};
