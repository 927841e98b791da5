// Figures for the overlay that hold still long enough to read: each is the
// mean over about half a second of frames, renewed at the end of it.
#pragma once

// The mean of the values added since the last Take.
class Mean {
public:
    void Add(double value)
    {
        sum_ += value;
        ++count_;
    }
    int Count() const { return count_; }
    // The mean, or `none` when nothing was added; starts afresh.
    double Take(double none = 0.0);

private:
    double sum_ = 0.0;
    int count_ = 0;
};

// Frame times from the seconds each frame advanced the scene.
class FrameMeter {
public:
    static constexpr double kWindowSeconds = 0.5;

    // Adds one frame; true when this frame closed a window of half a second
    // or more, whose mean frame time Milliseconds() now gives.
    bool AddFrame(double seconds);
    // The last window's mean frame time; 0 before the first window closed.
    double Milliseconds() const { return shown_; }
    // Starts a new window, the figure kept.
    void Restart();

private:
    double seconds_ = 0.0;
    Mean frames_;
    double shown_ = 0.0;
};
