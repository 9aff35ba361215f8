// Placeholders for invokables whose feature is still being written. Each feature removes
// its own entries from here when it defines them.
#include "app/databasemanager.h"

