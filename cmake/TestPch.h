// Precompiled for every test.
#include "Pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
