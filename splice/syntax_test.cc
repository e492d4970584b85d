#include "splice/syntax.h"

#include <gtest/gtest.h>
