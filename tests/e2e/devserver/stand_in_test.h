#pragma once

#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

// A test suite against the stand-in service: the service starts once per
// suite; every test begins with its state reset and its address stored as
// the program's API address.
class StandInTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        ASSERT_TRUE(server);
        server->control(QStringLiteral("reset"));
        testsupport::await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                                   server->apiBaseUrl().toStdString()));
    }

    static inline std::unique_ptr<DevServerProcess> server;
};
