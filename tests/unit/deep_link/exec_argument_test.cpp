#include "platform/os/url_scheme.h"

#include <gtest/gtest.h>

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
namespace {

struct ExecCase {
    const char *name;
    QString path;
    QString exec;
};

class ExecArguments : public ::testing::TestWithParam<ExecCase> {};

// Simple openers split the Exec line at blanks and keep quotes as they are,
// so a path that needs no quoting is written bare; any other is quoted.
TEST_P(ExecArguments, AreBareOnlyWhenNothingNeedsQuoting) {
    EXPECT_EQ(UrlSchemeRegistrar::execArgument(GetParam().path), GetParam().exec);
}

INSTANTIATE_TEST_SUITE_P(
    UrlScheme, ExecArguments,
    ::testing::Values(ExecCase{"plain", QStringLiteral("/opt/tarnix-1.5/bin/tarnix"),
                               QStringLiteral("/opt/tarnix-1.5/bin/tarnix")},
                      ExecCase{"space", QStringLiteral("/home/a b/tarnix"), QStringLiteral("\"/home/a b/tarnix\"")},
                      ExecCase{"percent", QStringLiteral("/x/%u/tarnix"), QStringLiteral("\"/x/%%u/tarnix\"")},
                      ExecCase{"dollar", QStringLiteral("/x/$HOME/tarnix"), QStringLiteral("\"/x/\\$HOME/tarnix\"")},
                      ExecCase{"quote", QStringLiteral("/x/'a'/tarnix"), QStringLiteral("\"/x/'a'/tarnix\"")},
                      ExecCase{"persian", QStringLiteral("/home/علی/tarnix"), QStringLiteral("\"/home/علی/tarnix\"")},
                      ExecCase{"empty", QString(), QStringLiteral("\"\"")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
#endif
