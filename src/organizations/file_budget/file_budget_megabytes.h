// Decimal megabytes (1 MB = 1000000 bytes) to bytes and back, exactly, for the budget's limit field.
//
//   talvaris::megabytesToBytes(" 1,5 ");     // 1500000
//   talvaris::bytesToMegabytes(1);           // "0.000001"
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace talvaris {

// Up to ten whole digits and up to six decimals ("," or "."), above 0 and at most 2^53 - 1; else none.
std::optional<std::int64_t> megabytesToBytes(const std::string& text);
std::string bytesToMegabytes(std::int64_t bytes);

}  // namespace talvaris
