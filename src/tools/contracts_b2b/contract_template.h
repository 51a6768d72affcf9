// The form's one contract template, "b2b_services_test" 1.0.0 (Polish, test only): its digest is the one
// value the form's descriptor, the draft reader and the stand-in engine's test template share.
#pragma once

#include <string_view>

namespace talvaris::contracts_b2b {

inline constexpr std::string_view kContractTemplateId = "b2b_services_test";
inline constexpr std::string_view kContractTemplateVersion = "1.0.0";
// SHA-256 of the stand-in engine's template text (contractTestTemplate,
// localbackend/areas/contract_bundle.cpp).
inline constexpr std::string_view kContractTemplateSha256 =
    "c7258d9cfac094da53094efe85196fdbe7ac1a03d9c034e928b33cc412a992b9";

}  // namespace talvaris::contracts_b2b
