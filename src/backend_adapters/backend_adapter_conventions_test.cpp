// The adapters' shared conventions.
#include "src/backend_adapters/backend_adapter_conventions.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

// Pins the encoding down: a multi-byte letter yields one escape per byte, kept marks pass
// unchanged, and slash, line breaks and percent are escaped.
TEST(BackendAdapterConventions, EncodesFileNamesAsUriComponents) {
  EXPECT_EQ(encodeUriComponent("Umowa ść.pdf"), "Umowa%20%C5%9B%C4%87.pdf");
  EXPECT_EQ(encodeUriComponent("a-b_c.d!~*'()"), "a-b_c.d!~*'()");
  EXPECT_EQ(encodeUriComponent("a/b\r\n%"), "a%2Fb%0D%0A%25");
}

}  // namespace
}  // namespace talvaris
