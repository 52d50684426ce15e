/*
 * Compares before narrowing, so out-of-range values cannot wrap.
 */
#include "JobSettings.h"

int ClampChoice(long long value) {
    if (value < -1)
        return -1;
    if (value > 1)
        return 1;
    return static_cast<int>(value);
}
