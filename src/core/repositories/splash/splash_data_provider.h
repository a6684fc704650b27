#pragma once

#include "core/models/splash_data_model.h"
#include "core/state/query.h"

class StateContainer;

// The start-up content record ("splash"), fetched once and kept, value or
// failure, for the process until something refreshes it. Every screen that
// reads it after the splash gets the same record without a new request.
// It carries the account's own parts (the count of new notices, the rows of
// what it watched), so a sign-in, a sign-out or an ended session refreshes it.
struct SplashDataProvider {
    explicit SplashDataProvider(StateContainer &container);
    Query<SplashDataModel> query;
};

// The app-wide query of the start-up content record.
Query<SplashDataModel> &splashDataProvider();
