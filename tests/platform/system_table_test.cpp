#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/system.h"

namespace platform_system_table_test {

// Tables below and above the huge-page size come back zeroed, take writes at
// both ends, and go back to the system; a null table frees nothing.
TEST(LargeTable, ComesZeroedAndWritableWhateverItsSize) {
    for (size_t bytes : {size_t(4096), size_t(256) << 10, (size_t(3) << 20) + 24}) {
        auto* table = static_cast<uint8_t*>(platform::AllocateTable(bytes));
        ASSERT_NE(table, nullptr) << bytes;
        for (size_t at : {size_t(0), bytes / 2, bytes - 1}) {
            EXPECT_EQ(table[at], 0) << bytes << " at " << at;
            table[at] = 0xA5;
        }
        std::memset(table, 0x5A, bytes);
        EXPECT_EQ(table[bytes - 1], 0x5A);
        platform::FreeTable(table, bytes);
    }
    platform::FreeTable(nullptr, 0);
}

} // namespace platform_system_table_test
