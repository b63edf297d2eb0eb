#include "engine/core/field_types.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

TEST(DescribeJson, NamesTheKindAndCutsLongTextsOnACharacterBoundary) {
  EXPECT_EQ(describeJson(nlohmann::json("fast")), "text \"fast\"");
  EXPECT_EQ(describeJson(nlohmann::json(3)), "number 3");
  EXPECT_EQ(describeJson(nlohmann::json()), "null");
  std::string cats = "x";  // shifts the two-byte characters so byte 57 falls inside one
  for (int i = 0; i < 40; ++i) cats += "é";
  const std::string d = describeJson(nlohmann::json(cats));
  EXPECT_LE(d.size(), 70u);
  EXPECT_NO_THROW((void)nlohmann::json(d).dump()) << "still valid UTF-8";
}

}  // namespace
}  // namespace pounce
