/*
 * Averages frame times in milliseconds over windows of at least kWindowSeconds, holding each
 * result in shown_ until the next window fills.
 */
#include "overlay/FrameMeter.h"

double Mean::Take(double none)
{
    const double mean = count_ > 0 ? sum_ / count_ : none;
    sum_ = 0.0;
    count_ = 0;
    return mean;
}

bool FrameMeter::AddFrame(double seconds)
{
    seconds_ += seconds;
    frames_.Add(seconds * 1000.0);
    if (seconds_ < kWindowSeconds) {
        return false;
    }
    shown_ = frames_.Take();
    seconds_ = 0.0;
    return true;
}

void FrameMeter::Restart()
{
    seconds_ = 0.0;
    // Called only to empty the running sum; shown_ keeps its value.
    frames_.Take();
}
