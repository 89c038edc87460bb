#include "foundation/ydatetime.h"

int YDateTime::DayNumber() const {
    long long m = month;
    long long y = year;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    return static_cast<int>((m - 2) * 3059 / 100 + y * 36525 / 100 + day + y / 400 - y / 100 -
                            678912);
}

int YDateTime::Weekday() const {
    const int r = (DayNumber() - 4) % 7;
    return r < 0 ? r + 7 : r;
}
