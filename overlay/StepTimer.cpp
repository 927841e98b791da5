/*
 * Each Begin and End pair adds one step time to a mean that TakeMilliseconds hands out. With timer
 * queries, the ids form a ring: End counts a query as in flight, and the next Begin has Collect
 * retire finished ones, oldest first. Otherwise the time is a CPU clock difference. Begin, End and
 * Release need the same context current.
 */
#include "overlay/StepTimer.h"

#include <chrono>
#include <cstring>

namespace {

// A steady clock never steps back, so a difference of two readings cannot be negative.
double NowMs()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Timer queries are OpenGL 1.5's query objects with GL_TIME_ELAPSED.
bool TimerQueriesOffered()
{
    return GLeeEnabled("GL_ARB_timer_query") && GLeeEnabled("GL_VERSION_1_5");
}

// Renderers that draw on the CPU, by the names they give GL_RENDERER.
bool SoftwareRenderer()
{
    const char* renderer = GLeeRenderer();
    static const char* const kNames[] = {"llvmpipe", "softpipe", "SwiftShader", "Software", "GDI Generic"};
    for (const char* name : kNames) {
        if (std::strstr(renderer, name) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

const char* StepTimer::Measures() const
{
    switch (method_) {
    case Method::Queries: return software_ ? "CPU, software GL" : "GPU timer";
    case Method::Finish: return "CPU with glFinish";
    case Method::Unchosen: break;
    }
    return "";
}

void StepTimer::Begin()
{
    if (method_ == Method::Unchosen) {
        method_ = TimerQueriesOffered() ? Method::Queries : Method::Finish;
        software_ = SoftwareRenderer();
        if (method_ == Method::Queries) {
            glGenQueries(kQueries, queries_);
        }
    }
    if (method_ == Method::Finish) {
        glFinish();
        startMs_ = NowMs();
        return;
    }
    // Results that have arrived are read without waiting; with every query
    // in flight, the oldest is waited for.
    Collect(false);
    if (pending_ == kQueries) {
        Collect(true);
    }
    // The slot after those in flight: with oldest_ 3 and pending_ 2, (3 + 2) % 4 gives 1. Collect
    // has left pending_ below kQueries, so no unread query is overwritten.
    glBeginQuery(GL_TIME_ELAPSED, queries_[(oldest_ + pending_) % kQueries]);
}

void StepTimer::End()
{
    if (method_ == Method::Finish) {
        glFinish();
        times_.Add(NowMs() - startMs_);
    } else if (method_ == Method::Queries) {
        glEndQuery(GL_TIME_ELAPSED);
        ++pending_;
    }
}

void StepTimer::Collect(bool wait)
{
    while (pending_ > 0) {
        const GLuint query = queries_[oldest_];
        if (!wait) {
            GLint available = GL_FALSE;
            glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
            if (available == GL_FALSE) {
                return;
            }
        }
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
        // Results from before a Restart are the oldest, so they come first; they are read to free
        // their slots but not averaged.
        if (discard_ > 0) {
            --discard_;
        } else {
            times_.Add(static_cast<double>(nanoseconds) * 1e-6);
        }
        oldest_ = (oldest_ + 1) % kQueries;
        --pending_;
        // At most one read blocks; later ones are taken only if ready.
        wait = false;
    }
}

double StepTimer::TakeMilliseconds(double none)
{
    return times_.Take(none);
}

void StepTimer::Restart()
{
    discard_ = pending_;
    times_.Take();
}

void StepTimer::Release()
{
    if (method_ == Method::Queries) {
        glDeleteQueries(kQueries, queries_);
    }
    // The next Begin chooses afresh and generates new queries.
    method_ = Method::Unchosen;
    pending_ = 0;
    discard_ = 0;
    oldest_ = 0;
}
