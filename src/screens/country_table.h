#pragma once

// The country table is content (the account service checks countries against it too).
#include "content/country_table.h"
