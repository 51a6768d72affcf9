// The portal's maintenance schedule item lives with the domain values.
#pragma once

#include "src/models/domain/customer_maintenance_schedule_item.h"
