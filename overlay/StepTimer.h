// The time one step of a frame takes on the GL: with GL_ARB_timer_query
// where the context offers it, the GPU's own elapsed time, read back a few
// frames later so that nothing waits for it; elsewhere the CPU time around
// the step with glFinish on both sides, so that the step's work is all done
// inside the span and none of the frame's earlier work is.
#pragma once

#include "overlay/FrameMeter.h"
#include "platform/GLee.h"

class StepTimer {
public:
    StepTimer() = default;
    ~StepTimer() = default;  // the queries go in Release, with the context current
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

    // Around the step; the first Begin chooses the method and makes the queries.
    void Begin();
    void End();

    // The mean of the step times that arrived since the last call, in
    // milliseconds; `none` when none did.
    double TakeMilliseconds(double none = 0.0);

    // Forgets the times measured so far, also those still on their way from
    // the GL: what follows is timed afresh (another technique, say).
    void Restart();

    // Which method the first Begin chose.
    bool UsesTimerQueries() const { return method_ == Method::Queries; }
    // What the figures measure, for the overlay: "GPU timer"; "CPU,
    // software GL" where the timer queries are a software renderer's
    // (llvmpipe, softpipe, SwiftShader: its GPU time is time on the CPU);
    // "CPU with glFinish" without timer queries.
    const char* Measures() const;

    // Deletes the queries (waiting for none of them); the context must be current.
    void Release();

private:
    enum class Method { Unchosen, Queries, Finish };
    static constexpr int kQueries = 4;

    void Collect(bool wait);

    Method method_ = Method::Unchosen;
    bool software_ = false;
    GLuint queries_[kQueries] = {};
    int oldest_ = 0;   // the oldest query still to be read
    int pending_ = 0;  // queries ended and not yet read
    int discard_ = 0;  // of those, how many are from before the last Restart
    double startMs_ = 0.0;
    Mean times_;
};
