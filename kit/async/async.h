// The whole of kit/async in one include, for sources that use several of its parts.
#pragma once

#include "kit/async/cancellation.h"
#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/stream.h"
#include "kit/async/timer.h"
