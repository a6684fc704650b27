#pragma once

#include "core/models/splash_data_model.h"
#include "core/shell/navigation_target.h"

#include <QList>
#include <QWidget>
#include <functional>

class QGridLayout;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;

// The categories panel over the content area: three tabs (sections, movie
// genres, series genres) above a grid of choices. It covers the whole shell
// with a transparent backdrop, so a tap outside its box closes it.
class CategoriesPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString noTabText = QStringLiteral("یک دسته بندی را انتخاب نمایید");
    static constexpr int fadeMs = 300;

    explicit CategoriesPanel(QWidget *parent = nullptr);

    // The record's "menu" and "genre" entries; absent while it loads or failed.
    void setRecord(const std::optional<SplashDataModel> &record);
    // The box the choices are drawn in (in this widget's coordinates).
    void setBox(const QRect &box);
    QRect box() const;

    int selectedTab() const { return _tab; }
    void selectTab(int tab);
    QList<QPushButton *> tabs() const { return _tabs; }
    // The choices of the shown tab.
    QList<QPushButton *> choices() const;

signals:
    // A choice was made; the panel is to close.
    void chosen(const NavigationTarget &target);
    // A tap outside the box.
    void dismissed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillGrid();
    int columns() const;

    std::optional<SplashDataModel> _record;
    int _tab = 0;
    QWidget *_frame;
    QList<QPushButton *> _tabs;
    QScrollArea *_scroll;
    QWidget *_content = nullptr;
    QGraphicsOpacityEffect *_fade = nullptr;
    QPropertyAnimation *_fadeAnimation = nullptr;
};
