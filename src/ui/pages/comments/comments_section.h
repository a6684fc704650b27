#pragma once

#include "core/models/comments_data_model.h"
#include "core/state/query.h"
#include "core/state/query_params.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

class QVBoxLayout;
class StateNotifier;
class TarnTextController;

// The comment text shared by every title page; it keeps its text after a
// send and when another title page opens.
TarnTextController *bodyController();

// A title's discussion: the box to write a comment (or a reply, a spoiler, a
// score) and the sortable, pageable list of comments with their replies.
class CommentsSection : public QWidget {
    Q_OBJECT
public:
    static QString emptyText() { return QStringLiteral("اولین نفری باشید که دیدگاه ارسال میکنید"); }

    explicit CommentsSection(QString titleId, QWidget *parent = nullptr);

    QString sort() const { return _sort; }
    void setSort(const QString &sort);
    QString replyTargetId() const { return _replyId; }
    QString replyTargetName() const { return _replyName; }
    void replyTo(const Comment &comment);
    void clearReply();
    bool spoiler() const { return _spoiler; }
    int score() const { return _score; }
    QSlider *scoreSlider() const { return _slider; }
    QCheckBox *spoilerSwitch() const { return _spoilerSwitch; }
    QPushButton *sendButton() const { return _send; }
    QPushButton *moreButton() const { return _more; }
    QWidget *signInPrompt() const { return _prompt; }
    // Comment items as shown, replies included, top to bottom.
    QList<QWidget *> items() const;

    QCoro::Task<void> send();
    QCoro::Task<void> vote(QString commentId, bool like);
    void reveal(const QString &commentId);
    bool revealed(const QString &commentId) const { return _revealed.contains(commentId); }
    // Counters as shown (the service's answer to a vote replaces the list's).
    std::pair<qint64, qint64> counters(const Comment &comment) const;

    // Rounds the slider's value, halves upwards.
    static int roundedScore(double value);

private:
    void _rebuildBox();
    void _rebuildList();
    void _follow();
    QWidget *_item(const Comment &comment, const QString &parentAuthor, int depth, QWidget *parent);

    QString _titleId;
    QString _sort = QStringLiteral("new");
    ParamsKey _params;
    QString _replyId;
    QString _replyName;
    bool _spoiler = false;
    int _score = 0;
    QSet<QString> _revealed;
    QMap<QString, std::pair<qint64, qint64>> _votes;
    Query<bool>::Watch _tokenWatch;
    QPointer<StateNotifier> _watched;
    QVBoxLayout *_boxLayout;
    QVBoxLayout *_listLayout;
    QPointer<QWidget> _box;
    QPointer<QWidget> _list;
    QPointer<QSlider> _slider;
    QPointer<QCheckBox> _spoilerSwitch;
    QPointer<QPushButton> _send;
    QPointer<QPushButton> _more;
    QPointer<QWidget> _prompt;
};
