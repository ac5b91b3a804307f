#include <gtest/gtest.h>
#include "text_rules.h"
