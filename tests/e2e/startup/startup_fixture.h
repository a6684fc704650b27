#pragma once

#include "core/api/extra_ca.h"
#include "core/config/api_route_helper.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

// One stand-in service for the whole test program: the process trusts its
// certificate authority from the first TLS connection on.
class StartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This runs once per suite, and later suites find the server already running.
        if (server)
            return;
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        // Set before the certificates are installed, so that the path is there to be read.
        qputenv("TARNIX_EXTRA_CA", server->caPath().toUtf8());
        ASSERT_GT(installExtraCaCertificates(), 0);
    }

    void SetUp() override {
        ASSERT_TRUE(server);
        server->control(QStringLiteral("reset"));
        testsupport::await(LocalStorageCore().clear());
        splashDataProvider().invalidate();
        ApiRouteHelper::setConfigHostForTesting(server->configHost());
    }

    void TearDown() override { ApiRouteHelper::setConfigHostForTesting(QString()); }

    static QString appUrl() {
        const auto value = testsupport::await(LocalStorageCore().read(StoreKeys::appURL));
        // A missing or non-text value reads as an empty string.
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    }

    static void patchSplash(const QJsonObject &set) {
        server->control(QStringLiteral("patch"), QJsonObject{{"fixture", "splash"}, {"set", set}});
    }

    static inline std::unique_ptr<DevServerProcess> server;
};
