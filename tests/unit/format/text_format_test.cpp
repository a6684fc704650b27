#include "core/format/text_format.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessText, KeepsTextsShorterThanSixteenCharacters) {
    EXPECT_EQ(processText(QString()), QString());
    EXPECT_EQ(processText(QStringLiteral("abc")), QStringLiteral("abc"));
    const QString fifteen = QStringLiteral("abcdefghijklmno");
    ASSERT_EQ(fifteen.size(), 15);
    EXPECT_EQ(processText(fifteen), fifteen);
}

TEST(ProcessText, CutsSixteenAndMoreToFifteenPlusEllipsis) {
    EXPECT_EQ(processText(QStringLiteral("abcdefghijklmnop")), QStringLiteral("abcdefghijklmno..."));
    EXPECT_EQ(processText(QStringLiteral("abcdefghijklmnopqrstuvwxyz")), QStringLiteral("abcdefghijklmno..."));
}

TEST(ProcessText, CountsPersianLettersOneEach) {
    // "پدرخوانده" (9) + " " + "قسمت" (4) + " " = 15 letters; one more makes 16.
    const QString fifteen = QStringLiteral("پدرخوانده قسمت ");
    ASSERT_EQ(fifteen.size(), 15);
    EXPECT_EQ(processText(fifteen), fifteen);
    EXPECT_EQ(processText(fifteen + QStringLiteral("دو")), fifteen + QStringLiteral("..."));
}

TEST(ProcessText, NeverSplitsWhatTheUserSeesAsOneCharacter) {
    // Fourteen letters, then a letter with a combining fatha (two code units)
    // and a 16th letter: the cut keeps the mark with its letter.
    const QString withMark = QStringLiteral("abcdefghijklmn") + QStringLiteral("\u0628\u064E") + QStringLiteral("z");
    EXPECT_EQ(processText(withMark), withMark.left(16) + QStringLiteral("..."));
    // Fifteen characters of which one is a surrogate pair: 16 code units, still kept whole.
    const QString emoji = QStringLiteral("abcdefghijklmn") + QString::fromUcs4(U"\U0001F3AC");
    ASSERT_EQ(emoji.size(), 16);
    EXPECT_EQ(processText(emoji), emoji);
    EXPECT_EQ(processText(emoji + QStringLiteral("x")), emoji + QStringLiteral("..."));
}

} // namespace
