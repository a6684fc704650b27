// Pictures of the controls for a person to look at (build/test-shots/*.png),
// each checked for what it is meant to show.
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
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The caller owns the panel; the tests hold it in a unique_ptr. The palette colour is painted only
// because autoFillBackground is on. The height of 10 is just a start: once the panel is shown, its
// layout enforces the minimum height its contents need.
QWidget *darkPanel(int width) {
    auto *panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, StyleConstants::background());
    panel->setPalette(palette);
    panel->resize(width, 10);
    return panel;
}

// Saves the picture and returns it for checks.
QImage shot(QWidget *widget, const QString &name) {
    // The picture returned is a grab of its own, separate from the saved one, so a widget that
    // animates may differ between the two.
    testsupport::saveShot(widget, name);
    return widget->grab().toImage();
}

// Whether some pixel of the picture is this colour (within a small tolerance).
bool shows(const QImage &picture, const QColor &colour) {
    // Each channel may be off by up to 11, so a red of 200 matches 189 to 211. Alpha is not
    // compared. A single matching pixel is enough, so this proves that a colour occurs, not where
    // or how much of it.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 && std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12)
                return true;
        }
    return false;
}

// The right-most column holding anything but the picture's background.
int inkRight(const QImage &picture) {
    // The top-left pixel stands for the background, so the corner of the picture has to be free of
    // content. A picture of one colour throughout gives -1.
    const QRgb background = picture.pixel(0, 0);
    int right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                right = std::max(right, x);
    return right;
}

TEST(ControlShots, TextFields) {
    std::unique_ptr<QWidget> panel(darkPanel(1000));
    // Widgets added to this layout become children of the panel, so the fields created with plain
    // new below are destroyed together with it.
    auto *layout = new QVBoxLayout(panel.get());
    layout->setSpacing(16);
    TarnTextField::Options iconOptions;
    iconOptions.leftIcon = QStringLiteral("assets/images/atsign.svg");
    auto *normal = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"), iconOptions);
    // Built with the same captions and icon as the normal field, so the two can be compared for
    // the outline. It receives the focus further down, once the window is active.
    auto *focused = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"), iconOptions);
    focused->setText(QStringLiteral("user@example.com"));
    TarnTextField::Options hiddenOptions;
    hiddenOptions.hiddenText = true;
    hiddenOptions.leftIcon = QStringLiteral("assets/images/password.svg");
    auto *hidden = new TarnTextField(QStringLiteral("رمز عبور را وارد کنید"), QStringLiteral("رمز عبور"), hiddenOptions);
    hidden->setText(QStringLiteral("secret12"));
    auto *shown = new TarnTextField(QStringLiteral("رمز عبور را وارد کنید"), QStringLiteral("رمز عبور"), hiddenOptions);
    shown->setText(QStringLiteral("secret12"));
    // This field starts from the same hidden options and is then switched, so the check further
    // down covers setTextHidden() as well as the option.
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
    // A widget reports hasFocus() only while its window is the active one, so activation comes
    // first and the focus is set after it.
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    focused->editor()->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return focused->editor()->hasFocus(); }));
    shot(panel.get(), QStringLiteral("tarn_text_fields"));
    // The focused field is outlined in pink, the others are not.
    EXPECT_FALSE(shows(shot(normal, QStringLiteral("tarn_text_field_normal")), StyleConstants::pink()));
    EXPECT_TRUE(shows(shot(focused, QStringLiteral("tarn_text_field_focused")), StyleConstants::pink()));
    // A hidden password shows dots; shown, its characters.
    shot(hidden, QStringLiteral("tarn_text_field_hidden"));
    // The cast gives null if the editor is of some other class, so both results are asserted
    // before their echo mode is read.
    auto *hiddenEdit = qobject_cast<QLineEdit *>(hidden->editor());
    auto *shownEdit = qobject_cast<QLineEdit *>(shown->editor());
    ASSERT_TRUE(hiddenEdit && shownEdit);
    EXPECT_EQ(hiddenEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(shownEdit->echoMode(), QLineEdit::Normal);
    // Persian text starts at the right of its field.
    const QImage persianText = persian->editor()->grab().toImage();
    // In a field 400 pixels wide the ink has to reach past column 300. A short name set at the
    // left would end well before that, and an empty picture gives -1 and fails too.
    EXPECT_GT(inkRight(persianText), persianText.width() * 3 / 4);
}

TEST(ControlShots, ButtonsAndTags) {
    std::unique_ptr<QWidget> panel(darkPanel(700));
    auto *layout = new QVBoxLayout(panel.get());
    layout->setSpacing(16);
    // The three buttons cover different arguments: this one has an icon and a handler, the next an
    // empty icon name, and the last no handler at all.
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
    // Takes up the spare width, so the tags aren't stretched across the row.
    tagRow->addStretch();
    auto *line = new DottedLine;
    line->setFixedWidth(300);
    // The casts give the braced list one element type, which the loop needs to accept a mix of
    // widget classes.
    for (QWidget *w : {static_cast<QWidget *>(login), static_cast<QWidget *>(plain), static_cast<QWidget *>(blue), tags,
                       static_cast<QWidget *>(line)})
        layout->addWidget(w);
    panel->show();
    // Being exposed is enough for this test, since nothing in it depends on focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    shot(panel.get(), QStringLiteral("tarn_buttons_and_tags"));
    // Each button has its width and its whole label; each colour where it belongs.
    for (TarnActionButton *button : {login, plain, blue})
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->label()), button->buttonWidth()) << button->label().toStdString();
    EXPECT_EQ(login->buttonWidth(), 273);
    EXPECT_TRUE(shows(shot(login, QStringLiteral("tarn_action_button")), StyleConstants::pink()));
    // Grabbed directly, so this check leaves no picture file behind.
    EXPECT_TRUE(shows(blue->grab().toImage(), StyleConstants::primary()));
    // The row holds active and inactive tags, so this one picture must contain both colours.
    const QImage tagPicture = shot(tags, QStringLiteral("custom_style_arrow"));
    EXPECT_TRUE(shows(tagPicture, StyleConstants::activeGreen()));
    EXPECT_TRUE(shows(tagPicture, StyleConstants::inactiveGrey()));
}

TEST(ControlShots, Animations) {
    std::unique_ptr<QWidget> panel(darkPanel(600));
    auto *row = new QHBoxLayout(panel.get());
    LottieView *views[] = {new LottieView(QStringLiteral("assets/anims/internet.json"), 200),
                           new LottieView(QStringLiteral("assets/anims/loading.json"), 150),
                           new LottieView(QStringLiteral("assets/anims/empty.json"), 200)};
    for (LottieView *view : views)
        row->addWidget(view);
    // The views play only while they are shown, so the panel has to be visible before the wait for
    // their frames can succeed.
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // Let each animation move past its first frame.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // All three must reach frame 5. The frame is read from each view, so the wait depends on
        // their own timers and not on a fixed delay.
        return std::all_of(std::begin(views), std::end(views), [](LottieView *v) { return v->currentFrame() >= 5; });
    }));
    // Each animation drew something of its own.
    shot(panel.get(), QStringLiteral("lottie_views"));
    // inkRight() gives -1 for a picture of one colour, so 0 or more means that at least one pixel
    // differs from the corner.
    for (LottieView *view : views)
        EXPECT_GE(inkRight(view->grab().toImage()), 0);
}

} // namespace
