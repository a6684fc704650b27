// Pictures of the controls for a person to look at (build/test-shots/*.png).
// The assertions only check that something was drawn.
#include "support/test_support.h"
#include "ui/controls/custom_style_arrow.h"
#include "ui/controls/dotted_line.h"
#include "ui/controls/lottie_view.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QWidget *darkPanel(int width) {
    auto *panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, StyleConstants::background());
    panel->setPalette(palette);
    panel->resize(width, 10);
    return panel;
}

void expectShot(QWidget *widget, const QString &name) {
    const QString path = testsupport::saveShot(widget, name);
    EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
}

TEST(ControlShots, TextFields) {
    std::unique_ptr<QWidget> panel(darkPanel(1000));
    auto *layout = new QVBoxLayout(panel.get());
    layout->setSpacing(16);
    TarnTextField::Options iconOptions;
    iconOptions.leftIcon = QStringLiteral("assets/images/atsign.svg");
    auto *normal = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"), iconOptions);
    auto *focused = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"), iconOptions);
    focused->setText(QStringLiteral("user@example.com"));
    TarnTextField::Options hiddenOptions;
    hiddenOptions.hiddenText = true;
    hiddenOptions.leftIcon = QStringLiteral("assets/images/password.svg");
    auto *hidden = new TarnTextField(QStringLiteral("رمز عبور را وارد کنید"), QStringLiteral("رمز عبور"), hiddenOptions);
    hidden->setText(QStringLiteral("secret12"));
    auto *shown = new TarnTextField(QStringLiteral("رمز عبور را وارد کنید"), QStringLiteral("رمز عبور"), hiddenOptions);
    shown->setText(QStringLiteral("secret12"));
    shown->setTextHidden(false);
    auto *persian = new TarnTextField(QStringLiteral("نام خود را وارد کنید"), QStringLiteral("نام نمایشی"));
    persian->setText(QStringLiteral("علی رضایی"));
    TarnTextField::Options multi;
    multi.minLines = 3;
    multi.maxLines = 5;
    auto *message = new TarnTextField(QStringLiteral("متن پیام خود را بنویسید"), QStringLiteral("متن پیام"), multi);
    for (QWidget *w : {static_cast<QWidget *>(normal), static_cast<QWidget *>(focused), static_cast<QWidget *>(hidden),
                       static_cast<QWidget *>(shown), static_cast<QWidget *>(persian), static_cast<QWidget *>(message)})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    panel->show();
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    focused->editor()->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return focused->editor()->hasFocus(); }));
    expectShot(panel.get(), QStringLiteral("tarn_text_fields"));
    expectShot(normal, QStringLiteral("tarn_text_field_normal"));
    expectShot(focused, QStringLiteral("tarn_text_field_focused"));
    expectShot(hidden, QStringLiteral("tarn_text_field_hidden"));
}

TEST(ControlShots, ButtonsAndTags) {
    std::unique_ptr<QWidget> panel(darkPanel(700));
    auto *layout = new QVBoxLayout(panel.get());
    layout->setSpacing(16);
    auto *login = new TarnActionButton(QStringLiteral("ورود به پنل کاربری"), QStringLiteral("arrow-left"),
                                       StyleConstants::pink(), 273, [] {});
    auto *plain = new TarnActionButton(QStringLiteral("تلاش مجدد"), QString(), StyleConstants::pink(), 160, [] {});
    auto *blue = new TarnActionButton(QStringLiteral("دانلود"), QStringLiteral("download"), StyleConstants::primary(), 140);
    auto *tags = new QWidget;
    auto *tagRow = new QHBoxLayout(tags);
    tagRow->addWidget(new CustomStyleArrow(QStringLiteral("فعال"), true));
    tagRow->addWidget(new CustomStyleArrow(QStringLiteral("غیرفعال"), false));
    tagRow->addWidget(new CustomStyleArrow(QStringLiteral("فعال"), true,
                                           StyleConstants::style(StyleConstants::Yekan::Bold, 8)));
    tagRow->addStretch();
    auto *line = new DottedLine;
    line->setFixedWidth(300);
    for (QWidget *w : {static_cast<QWidget *>(login), static_cast<QWidget *>(plain), static_cast<QWidget *>(blue), tags,
                       static_cast<QWidget *>(line)})
        layout->addWidget(w);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    expectShot(panel.get(), QStringLiteral("tarn_buttons_and_tags"));
    expectShot(login, QStringLiteral("tarn_action_button"));
    expectShot(tags, QStringLiteral("custom_style_arrow"));
}

TEST(ControlShots, Animations) {
    std::unique_ptr<QWidget> panel(darkPanel(600));
    auto *row = new QHBoxLayout(panel.get());
    LottieView *views[] = {new LottieView(QStringLiteral("assets/anims/internet.json"), 200),
                           new LottieView(QStringLiteral("assets/anims/loading.json"), 150),
                           new LottieView(QStringLiteral("assets/anims/empty.json"), 200)};
    for (LottieView *view : views)
        row->addWidget(view);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // Let each animation move past its first frame.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::all_of(std::begin(views), std::end(views), [](LottieView *v) { return v->currentFrame() >= 5; });
    }));
    expectShot(panel.get(), QStringLiteral("lottie_views"));
}

} // namespace
