#pragma once

#include "core/models/splash_data_model.h"
#include "core/state/query.h"

// The start-up content record ("splash"), fetched once and kept, value or
// failure, for the process until something refreshes it. Every screen that
// reads it after the splash gets the same record without a new request.
struct SplashDataProvider {
    SplashDataProvider();
    Query<SplashDataModel> query;
};

// The app-wide query of the start-up content record.
Query<SplashDataModel> &splashDataProvider();
