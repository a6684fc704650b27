#include "support/test_support.h"
#include "ui/controls/tarn_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using Options = TarnTextField::Options;

QImage iconImage(const QAbstractButton *button) { return button->icon().pixmap(QSize(20, 20)).toImage(); }

// A shown, active top-level window holding widgets, so focus really moves.
struct Window {
    QWidget root;
    QVBoxLayout *layout = new QVBoxLayout(&root);

    Window() {
        root.resize(1000, 400);
        root.setStyleSheet(QStringLiteral("background: #010102;"));
    }
    void show() {
        root.show();
        QApplication::setActiveWindow(&root);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&root));
    }
};

TEST(TarnTextField, HiddenTextToggleShowsAndHidesAndSwapsTheIcon) {
    Options options;
    options.hiddenText = true;
    TarnTextField field(QStringLiteral("رمز عبور را وارد کنید"), QStringLiteral("رمز عبور"), options);
    field.setText(QStringLiteral("secret"));
    QLineEdit *edit = field.lineEdit();
    ASSERT_NE(edit, nullptr);
    QAbstractButton *eye = field.eyeButton();
    ASSERT_NE(eye, nullptr);
    field.show();

    EXPECT_TRUE(field.isTextHidden());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->displayText(), QString(6, QChar(0x2022)));
    EXPECT_EQ(field.eyeIconAsset(), QStringLiteral("assets/images/eye_off.svg"));
    EXPECT_TRUE(edit->inputMethodHints().testFlag(Qt::ImhSensitiveData));
    const QImage hiddenIcon = iconImage(eye);
    ASSERT_FALSE(hiddenIcon.isNull());

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_FALSE(field.isTextHidden());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(edit->displayText(), QStringLiteral("secret"));
    EXPECT_EQ(field.eyeIconAsset(), QStringLiteral("assets/images/eye_on.svg"));
    EXPECT_NE(iconImage(eye), hiddenIcon);

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_TRUE(field.isTextHidden());
    EXPECT_EQ(edit->displayText(), QString(6, QChar(0x2022)));
    EXPECT_EQ(iconImage(eye), hiddenIcon);
    // The text itself never changed.
    EXPECT_EQ(field.text(), QStringLiteral("secret"));
}

int hintPixels(TarnTextField &field) {
    // Pixels close to the hint's grey inside the editor area.
    const QImage shot = field.grab(field.editor()->geometry()).toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            count += qAbs(qRed(p) - 0x2F) < 8 && qAbs(qGreen(p) - 0x36) < 8 && qAbs(qBlue(p) - 0x3F) < 8 ? 1 : 0;
        }
    return count;
}

TEST(TarnTextField, HintShowsOnlyWhileEmpty) {
    TarnTextField field(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"));
    field.setStyleSheet(QStringLiteral("background: #010102;"));
    field.resize(300, TarnTextField::kHeight);
    field.show();
    EXPECT_GT(hintPixels(field), 10);
    field.setText(QStringLiteral("a"));
    EXPECT_EQ(hintPixels(field), 0);
    field.setText(QString());
    EXPECT_GT(hintPixels(field), 10);
}

TEST(TarnTextField, PlainFieldHasNoEye) {
    TarnTextField field(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"));
    EXPECT_EQ(field.eyeButton(), nullptr);
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(field.eyeIconAsset().isEmpty());
}

QRgb outlinePixel(TarnTextField &field) {
    const QImage shot = field.grab().toImage();
    // The outline's left edge runs down the first pixel column; sample it below the label.
    return shot.pixel(0, shot.height() * 3 / 4);
}

TEST(TarnTextField, FocusTurnsTheOutlinePink) {
    Window window;
    auto *first = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"));
    auto *second = new TarnTextField(QStringLiteral("نام خود را وارد کنید"), QStringLiteral("نام نمایشی"));
    window.layout->addWidget(first);
    window.layout->addWidget(second);
    window.show();

    second->editor()->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return second->editor()->hasFocus(); }));
    EXPECT_EQ(first->outlineColor().rgba(), 0xFF303032u);
    EXPECT_EQ(outlinePixel(*first), 0xFF303032u);

    QTest::mouseClick(first->editor(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->editor()->hasFocus(); }));
    EXPECT_EQ(first->outlineColor().rgba(), 0xFFFF437Eu);
    EXPECT_EQ(outlinePixel(*first), 0xFFFF437Eu);
    EXPECT_EQ(outlinePixel(*second), 0xFF303032u);
}

TEST(TarnTextField, TypingReachesTheControllerAndSharedFields) {
    Window window;
    TarnTextController shared;
    Options options;
    options.controller = &shared;
    auto *signIn = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("ایمیل"), options);
    auto *signUp = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("آدرس ایمیل"), options);
    window.layout->addWidget(signIn);
    window.layout->addWidget(signUp);
    window.show();

    QStringList seen;
    QObject::connect(signUp, &TarnTextField::textChanged, [&](const QString &t) { seen << t; });
    signIn->editor()->setFocus();
    QTest::keyClicks(signIn->editor(), QStringLiteral("ali@x.ir"));
    EXPECT_EQ(shared.text(), QStringLiteral("ali@x.ir"));
    EXPECT_EQ(signUp->lineEdit()->text(), QStringLiteral("ali@x.ir"));
    EXPECT_EQ(seen.last(), QStringLiteral("ali@x.ir"));

    shared.setText(QStringLiteral("b"));
    EXPECT_EQ(signIn->lineEdit()->text(), QStringLiteral("b"));
    EXPECT_EQ(signUp->text(), QStringLiteral("b"));
}

TEST(TarnTextField, SizeFollowsTheWindowAndTheLineCount) {
    Window window;
    Options multi;
    multi.minLines = 3;
    multi.maxLines = 5;
    auto *single = new TarnTextField(QString(), QStringLiteral("نام"));
    auto *message = new TarnTextField(QString(), QStringLiteral("متن پیام"), multi);
    window.layout->addWidget(single);
    window.layout->addWidget(message);
    window.show();

    EXPECT_EQ(single->height(), 70);
    EXPECT_EQ(single->width(), 300); // 30 % of a 1000 wide window
    window.root.resize(1366, 400);
    EXPECT_EQ(single->width(), 410);

    ASSERT_TRUE(message->isMultiLine());
    const int threeLines = message->height();
    EXPECT_GT(threeLines, 70);
    message->setText(QStringLiteral("۱\n۲\n۳\n۴"));
    const int fourLines = message->height();
    EXPECT_GT(fourLines, threeLines);
    message->setText(QStringLiteral("۱\n۲\n۳\n۴\n۵\n۶\n۷\n۸"));
    const int capped = message->height();
    EXPECT_EQ(capped - fourLines, fourLines - threeLines); // five lines at most
    EXPECT_EQ(message->text(), QStringLiteral("۱\n۲\n۳\n۴\n۵\n۶\n۷\n۸"));
}

TEST(TarnTextField, DisabledFieldTakesNoInput) {
    Options options;
    options.enabled = false;
    options.inputKind = TarnTextField::InputKind::Number;
    TarnTextField field(QStringLiteral("سن خود را وارد کنید"), QStringLiteral("سن"), options);
    field.show();
    EXPECT_FALSE(field.editor()->isEnabled());
    QTest::keyClicks(field.editor(), QStringLiteral("12"));
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(field.editor()->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
}

} // namespace
