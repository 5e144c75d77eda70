// Without a controller, table values still reach the element status table the monitor shows.
#include "model/FrameLink.h"

#include <gtest/gtest.h>

#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "tvutil/OperandRef.h"

namespace {

TEST(DetachedFrameLink, TableValuesGoIntoTheStatusTable) {
  DetachedFrameLink link;
  const uint16_t values[] = {0x1234, 0xABCD};
  ASSERT_TRUE(link.SetValueBlock("R20", values, 2));
  unsigned char type;
  uint32_t number;
  uint16_t addr;
  ASSERT_TRUE(StrToType("R20", type, number) && TypeToElementAddr(addr, type, number));
  EXPECT_EQ(PLC->ElementStatusTable[addr], 0x1234);
  EXPECT_EQ(PLC->ElementStatusTable[addr + 1u], 0xABCD);
  EXPECT_FALSE(link.SetValueBlock("R99999", values, 2)) << "no such element";
}

}  // namespace
