/*
 * Checks the cast archive, the person details and the ranked charts as read through the
 * StandInTest fixture. The list tests start a read, wait until the list is neither busy nor
 * loading, and then look at its items; the person test awaits a single fetch.
 */
#include "core/repositories/cast/cast_archive_notifier.h"
#include "core/repositories/cast/cast_cells.h"
#include "core/repositories/cast/cast_details_provider.h"
#include "core/repositories/tops/tops_notifier.h"
#include "devserver/stand_in_test.h"

using testsupport::await;
using testsupport::waitUntil;

namespace {

class CastStandInTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // Emptied before each test so that a search text left in the cell cannot carry over.
        castArchiveSearchProvider().set(QString());
    }
    static QStringList archiveNames(const QString &gender, const QString &text) {
        CastArchiveList &list = castArchiveNotifierProvider().restart({gender, text});
        // EXPECT is used because a GoogleTest ASSERT cannot stand in a function that returns a
        // value. After a time-out the names found so far are still returned.
        EXPECT_TRUE(waitUntil([&] { return !list.busy() && list.state() != LoadState::Loading; }));
        QStringList names;
        for (const auto &p : list.items())
            names << p.name.value_or(QString());
        return names;
    }
};

TEST_F(CastStandInTest, ArchiveAnswersByGenderAndSearchText) {
    const struct {
        const char *gender;
        QString search;
        QString present;
        QString absent;
    } cases[] = {
        {"0", QString(), QStringLiteral("Greta Schröder"), QString()},
        {"1", QString(), QStringLiteral("Max Schreck"), QStringLiteral("Greta Schröder")},
        {"2", QString(), QStringLiteral("Greta Schröder"), QStringLiteral("Max Schreck")},
        {"0", QStringLiteral("Schr"), QStringLiteral("Max Schreck"), QStringLiteral("Fritz Lang")},
    };
    for (const auto &c : cases) {
        const QStringList names = archiveNames(QString::fromLatin1(c.gender), c.search);
        EXPECT_TRUE(names.contains(c.present)) << c.gender << " " << c.search.toStdString();
        // An empty absent name means that the row checks presence only, as the first row does.
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(names.contains(c.absent)) << c.gender << " " << c.search.toStdString();
        }
    }
}

TEST_F(CastStandInTest, ThePersonQueryReadsThePerson) {
    const CastDetailsDataModel person = await(CastDetailsProvider::fetchFromService(QStringLiteral("2")));
    EXPECT_EQ(person.name, QStringLiteral("Max Schreck"));
    // A missing address becomes an empty string and fails the prefix check; a missing count
    // likewise becomes 0 and fails the one below.
    EXPECT_TRUE(person.imdbUrl.value_or(QString()).startsWith(QStringLiteral("https://")));
    EXPECT_GE(person.count.value_or(0), 1);
}

TEST_F(CastStandInTest, RankedChartEntriesCarryPlotAndStarRate) {
    for (const char *action : {"250movie", "250series"}) {
        topsNotifierProvider().invalidate(QString::fromLatin1(action));
        TopsList &list = topsNotifierProvider().obtain(QString::fromLatin1(action));
        ASSERT_TRUE(waitUntil([&] { return !list.busy() && list.state() != LoadState::Loading; }));
        // Checked before the loop, which would pass on an empty list without testing anything.
        ASSERT_FALSE(list.items().empty()) << action;
        for (const auto &e : list.items()) {
            EXPECT_FALSE(e.plot.value_or(QString()).isEmpty()) << action;
            EXPECT_FALSE(e.starRate.value_or(QString()).isEmpty()) << action;
        }
    }
}

} // namespace
