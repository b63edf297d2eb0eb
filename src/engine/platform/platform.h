// Platform services: the settings store, the clock and local date encoding, analytics, haptics
// and the data folder. Each has its own header; this one includes them all.
#pragma once

#include "engine/platform/analytics.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/date_encoding.h"
#include "engine/platform/haptics.h"
#include "engine/platform/settings_store.h"
