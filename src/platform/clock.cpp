/*
 * Keeps one replaceable pointer behind Clock::instance(), so callers of today() follow a swapped
 * clock at once.
 */
#include "platform/clock.h"

namespace {
const Clock RealClock;
const Clock* current = &RealClock;
} // namespace

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

const Clock& Clock::instance() {
    return *current;
}

void Clock::setInstance(const Clock* clock) {
    current = clock ? clock : &RealClock;
}
