// The state container in one include: providers of every kind, Ref, ProviderContainer and AsyncValue.
#pragma once

#include "kit/state/async_provider.h"
#include "kit/state/async_value.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "kit/state/provider_container.h"
#include "kit/state/provider_watcher.h"
#include "kit/state/ref.h"
