// The manual providers' rules: only the organization's owner uses them (the backend refuses anyone else
// too), one connection status per (kind, scope) read from "status", and the saver a signed PDF goes to.
//
//   const auto& status = ref.watch(manualProviderConnectionProvider({ManualProviderKind::outlook, scope}));
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/state/async_provider.h"
#include "src/modules/calendar/data/manual_provider_client.h"
#include "src/modules/calendar/model/calendar_dates.h"

namespace talvaris::calendar {

// The scope's membership role is exactly "owner".
bool manualProviderOwnerRule(const ScopeRecord& scope);

struct ManualProviderCardArguments {
  ManualProviderKind kind = ManualProviderKind::autenti;
  ScopeRecord scope;

  friend bool operator==(const ManualProviderCardArguments&, const ManualProviderCardArguments&) = default;
};

struct ManualProviderCardArgumentsHash {
  std::size_t operator()(const ManualProviderCardArguments& arguments) const;
};

// The "status" reply: "connected" (only true counts), "label", "revision" (sent back unchanged). Fails
// with ManualProviderFailure "MANUAL_DENIED", without a call, outside the live scope or the owner rule.
extern const kit::FutureProvider<kit::Json>::Family<ManualProviderCardArguments,
                                                    ManualProviderCardArgumentsHash>
    manualProviderConnectionProvider;

bool manualProviderConnected(const kit::Json& status);

// Stores a file for the user (file name, bytes); none: the signed PDF is not offered.
using ManualPdfSaver = std::function<kit::Future<void>(std::string fileName, std::string bytes)>;
extern const kit::Provider<std::optional<ManualPdfSaver>> manualPdfSaverProvider;

inline constexpr const char* kSignedPdfFileName = "autenti-podpisany.pdf";

// The decoded "base64" of a "signedPdf" reply when it is a PDF (at least 10 bytes starting "%PDF-"), else
// ManualProviderFailure "MANUAL_UNAVAILABLE".
std::string signedPdfBytes(const kit::Json& reply);

}  // namespace talvaris::calendar
