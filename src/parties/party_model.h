// The party model lives in its own package (src/parties/model/), so that modules' records can read parties
// without the registry's screens; this header keeps the registry's includes as they were.
#pragma once

#include "src/parties/model/party_model.h"
