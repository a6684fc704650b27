#include "ui/resources/assets.h"
#include "ui/style/style_constants.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(StyleConstants, GridColumnsAtEveryBorder) {
    // width, lessSpace, lessSpace1, lessSpace2, none
    const int table[][5] = {
        {0, 3, 3, 3, 2},       {600, 3, 3, 3, 2},    {601, 4, 3, 3, 2},    {700, 4, 3, 3, 2},
        {701, 5, 3, 4, 2},     {800, 5, 3, 4, 2},    {801, 5, 3, 4, 2},    {900, 5, 3, 4, 2},
        {901, 5, 3, 4, 2},     {1200, 5, 3, 4, 2},   {1201, 5, 3, 4, 3},   {1300, 5, 3, 4, 3},
        {1301, 7, 4, 5, 3},    {1366, 7, 4, 5, 3},   {1500, 7, 4, 5, 3},   {1501, 8, 5, 6, 4},
        {2560, 8, 5, 6, 4},
    };
    for (const auto &row : table) {
        const int w = row[0];
        EXPECT_EQ(StyleConstants::calculateItemsCount(w, true), row[1]) << "lessSpace at " << w;
        EXPECT_EQ(StyleConstants::calculateItemsCount(w, false, true), row[2]) << "lessSpace1 at " << w;
        EXPECT_EQ(StyleConstants::calculateItemsCount(w, false, false, true), row[3]) << "lessSpace2 at " << w;
        EXPECT_EQ(StyleConstants::calculateItemsCount(w), row[4]) << "no switch at " << w;
    }
}

TEST(StyleConstants, FirstSwitchWinsWhenSeveralAreOn) {
    EXPECT_EQ(StyleConstants::calculateItemsCount(1366, true, true, true), 7);
    EXPECT_EQ(StyleConstants::calculateItemsCount(1366, false, true, true), 4);
    EXPECT_EQ(StyleConstants::calculateItemsCount(1366, true, false, true), 7);
    EXPECT_EQ(StyleConstants::calculateItemsCount(1600, false, true, true), 5);
}

TEST(StyleConstants, MoreGridColumnsAtEveryBorder) {
    // width, flag true, flag false
    const int table[][3] = {
        {0, 4, 3},    {600, 4, 3},  {601, 5, 3},  {700, 5, 3},  {701, 5, 3},   {800, 5, 3},
        {801, 5, 5},  {900, 5, 5},  {901, 6, 5},  {1200, 6, 5}, {1201, 5, 5},  {1300, 5, 5},
        {1301, 5, 5}, {1366, 5, 5}, {1500, 5, 5}, {1501, 5, 5},
    };
    for (const auto &row : table) {
        EXPECT_EQ(StyleConstants::calculateMoreItemsCount(row[0], true), row[1]) << "flag at " << row[0];
        EXPECT_EQ(StyleConstants::calculateMoreItemsCount(row[0], false), row[2]) << "no flag at " << row[0];
    }
}

TEST(StyleConstants, NamedTextStylesUseTheBundledPersianTypeface) {
    using Y = StyleConstants::Yekan;
    const QColor white = QColor::fromRgba(0xFFFFFFFF);
    const QColor semi = QColor::fromRgba(0xB3FFFFFF);
    const QColor dark = QColor::fromRgba(0xFF010102);
    const QColor pink = QColor::fromRgba(0xFFFF437E);
    const struct {
        const char *name;
        TextStyle style;
        Y weight;
        int size;
        QColor color;
    } table[] = {
        {"textHeader", StyleConstants::textHeader(), Y::Bold, 24, white},
        {"textHeaderNormal", StyleConstants::textHeaderNormal(), Y::Regular, 24, white},
        {"textSemiHeader", StyleConstants::textSemiHeader(), Y::Bold, 20, white},
        {"textSemiHeaderNormal", StyleConstants::textSemiHeaderNormal(), Y::Regular, 20, white},
        {"textTitle", StyleConstants::textTitle(), Y::Bold, 16, white},
        {"textTitleNormal", StyleConstants::textTitleNormal(), Y::Regular, 16, white},
        {"textTitleDark", StyleConstants::textTitleDark(), Y::Bold, 16, dark},
        {"textSubTitle", StyleConstants::textSubTitle(), Y::Regular, 14, white},
        {"textSubTitleBold", StyleConstants::textSubTitleBold(), Y::Bold, 14, white},
        {"textSubTitleSemiWhite", StyleConstants::textSubTitleSemiWhite(), Y::Bold, 14, semi},
        {"textSubTitleDark", StyleConstants::textSubTitleDark(), Y::Regular, 14, dark},
        {"textButton", StyleConstants::textButton(), Y::Bold, 14, pink},
        {"textCaption", StyleConstants::textCaption(), Y::Light, 12, white},
        {"textCaptionBold", StyleConstants::textCaptionBold(), Y::Bold, 12, white},
        {"textCaptionSemiWhite", StyleConstants::textCaptionSemiWhite(), Y::Light, 12, semi},
        {"textMinBold", StyleConstants::textMinBold(), Y::Bold, 10, white},
        {"textMinSemiWhite", StyleConstants::textMinSemiWhite(), Y::Bold, 10, semi},
        {"textDashboardNum", StyleConstants::textDashboardNum(), Y::Bold, 50, white},
    };
    const int weights[] = {QFont::Light, QFont::Normal, QFont::Bold};
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.style.font.family(), QStringLiteral("Vazirmatn"));
        EXPECT_EQ(row.style.font.pixelSize(), row.size);
        EXPECT_EQ(row.style.font.weight(), weights[int(row.weight)]);
        EXPECT_EQ(row.style.color.rgba(), row.color.rgba());
        // The font really resolves to the bundled face, not a fallback.
        EXPECT_EQ(QFontInfo(row.style.font).family(), QStringLiteral("Vazirmatn"));
    }
}

TEST(StyleConstants, RoleNamesMapToWeights) {
    EXPECT_EQ(StyleConstants::yekanWeight(QStringLiteral("YekanLight")), StyleConstants::Yekan::Light);
    EXPECT_EQ(StyleConstants::yekanWeight(QStringLiteral("YekanRegular")), StyleConstants::Yekan::Regular);
    EXPECT_EQ(StyleConstants::yekanWeight(QStringLiteral("YekanBold")), StyleConstants::Yekan::Bold);
    EXPECT_EQ(StyleConstants::yekanWeight(QStringLiteral("Other")), StyleConstants::Yekan::Regular);
    // The three weights are really different faces of the bundled family.
    Assets::loadFonts();
    const QStringList styles = QFontDatabase::styles(Assets::persianFamily());
    EXPECT_TRUE(styles.contains(QStringLiteral("Light"))) << styles.join(',').toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("Bold"))) << styles.join(',').toStdString();
}

TEST(StyleConstants, ApplyingAStyleSetsFontAndTextColour) {
    QLabel label(QStringLiteral("اشتراک شما"));
    StyleConstants::textButton().applyTo(&label);
    EXPECT_EQ(label.font().pixelSize(), 14);
    EXPECT_EQ(label.palette().color(QPalette::WindowText).rgba(), 0xFFFF437Eu);
}

TEST(StyleConstants, ProcessTextShortensAtSixteen) {
    EXPECT_EQ(StyleConstants::processText(QStringLiteral("123456789012345")), QStringLiteral("123456789012345"));
    EXPECT_EQ(StyleConstants::processText(QStringLiteral("1234567890123456")), QStringLiteral("123456789012345..."));
}

} // namespace
