#pragma once

#include "core/models/single_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/pages/single/rating_stars.h"

#include <QLabel>
#include <QScrollArea>

class QVBoxLayout;

// The page of one movie or series, opened on the screen stack with the
// title's id. It shows the title record: the header with the poster, facts,
// ratings and actions, then the download section, more information, the
// collection, suggestions and the comments, with tabs that scroll to them.
class SinglePage : public QWidget {
    Q_OBJECT
public:
    // A section that comes with its own library (download picker, comments);
    // without one the page leaves that place empty.
    using SectionFactory = std::function<QWidget *(const SingleDataModel &record, const QString &titleId)>;
    static void setDownloadSectionFactory(SectionFactory factory);
    static void setCommentsSectionFactory(SectionFactory factory);

    enum class Content { Loading, Empty, Title };

    explicit SinglePage(QString titleId, QWidget *parent = nullptr);

    QString titleId() const { return _titleId; }
    Content content() const { return _content; }
    const std::optional<SingleDataModel> &record() const { return _record; }

    QStringList tabLabels() const { return _tabs; }
    int selectedTab() const { return _selectedTab; }
    void selectTab(int index);
    QList<QPushButton *> tabButtons() const;
    QString commentBadgeText() const;
    // An action of the header by its label ("دانلود", "تماشای آنلاین", ...; "bookmark").
    QPushButton *action(const QString &label) const;
    QStringList actionLabels() const;
    AnimatedRatingStars *stars() const { return _stars; }
    QStringList ratingCardTexts() const;
    QString topBadgeText() const;
    QScrollArea *scrollArea() const { return _scroll; }
    QWidget *sectionAnchor(const QString &tab) const { return _anchors.value(tab); }

    QCoro::Task<void> toggleBookmark();
    QCoro::Task<void> submitRating(int rate);
    QCoro::Task<void> playOnline();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _follow();
    void _rebuild();
    // A fresh record of the title already shown: only the parts whose data
    // changed are built again; the comments, open sections and the scroll
    // position stay as they are.
    void _applyRecord(const SingleDataModel &next);
    // Builds the header again in its place (record, window size).
    void _replaceHeader();
    // Puts `replacement` where `old` stands in the content column.
    void _swap(QPointer<QWidget> &old, QWidget *replacement);
    void _styleTabs(int index);
    // Puts what `build` makes in place of the page's content.
    void _replaceShown(const std::function<QWidget *()> &build);
    QWidget *_buildContent(const SingleDataModel &record);
    QWidget *_buildHeader(const SingleDataModel &record, QWidget *parent);
    QWidget *_buildActions(const SingleDataModel &record, QWidget *parent);
    QWidget *_buildRatings(const SingleDataModel &record, QWidget *parent);
    QWidget *_buildRatingCards(const SingleDataModel &record, QWidget *parent);
    // The service's new score: the cards show it and the stars move to it.
    void _applyRating();
    static void _showMark(QPushButton *bookmark, bool marked);
    QWidget *_buildTabBar(const SingleDataModel &record, QWidget *parent);
    QWidget *_section(QVBoxLayout *column, QWidget *parent, const QString &tab, const QString &heading);
    void _scrollTo(int offset, int durationMs, QEasingCurve curve);
    void _rate(int star);
    QCoro::Task<bool> _signedIn();
    QCoro::Task<void> _openSeasonChooser(QString mode);

    QString _titleId;
    Query<SingleDataModel>::Watch _watch;
    Content _content = Content::Loading;
    std::optional<SingleDataModel> _record;
    QStringList _tabs;
    int _selectedTab = 0;
    QVBoxLayout *_layout;
    QPointer<QWidget> _shown;
    QPointer<QScrollArea> _scroll;
    QPointer<AnimatedRatingStars> _stars;
    QPointer<QLabel> _topBadge;
    QList<QPointer<QPushButton>> _tabButtons;
    QList<QPointer<QWidget>> _ratingCards;
    QPointer<QWidget> _ratingCardsBox;
    QMap<QString, QPointer<QPushButton>> _actions;
    QMap<QString, QPointer<QWidget>> _anchors;
    QPointer<QLabel> _commentBadge;
    // The parts of the title content that a fresh record may change.
    QPointer<QWidget> _contentWidget;
    QPointer<QWidget> _header;
    QPointer<QWidget> _picker;
    QPointer<QWidget> _information;
    QPointer<QWidget> _collectionRow;
    QPointer<QWidget> _relatedRow;
    QSize _headerWindowSize;
    QSize _headerPageSize;
    bool _headerRefreshPending = false;
};
