// The tests' precompiled header: the program's heavy headers and GoogleTest.
#include "common.h"

#include <gtest/gtest.h>
