/*
 * Starts a parallax scene, moves it to given drags, reads back frames and times them by a clock
 * chosen for the whole program. Start has to succeed before Place, because Place goes back to the
 * camera and light that Start recorded. Supersampled averages repeated Frame calls under a shifted
 * projection. The timing calls go through MedianFrameMilliseconds, which reads
 * FrameClockMilliseconds, so UseFrameClock affects the measurements made after it.
 */
#include "tools/parallax-quality/QualityScene.h"

#include "shell/StartupFailure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <utility>

namespace {

FrameClock frameClock = FrameClock::Wall;

}  // namespace

void UseFrameClock(FrameClock clock)
{
    frameClock = clock;
}

FrameClock UsedFrameClock()
{
    return frameClock;
}

double FrameClockMilliseconds()
{
#ifndef _WIN32
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500000000 ns give 2000 + 500 =
    // 2500.
    if (frameClock == FrameClock::ProcessCpu) {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
    }
#endif
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    // Sorts the by-value copy, so the caller's order stays. For 4, 1, 3, 2 the middle index is 2
    // and the result 0.5 * (2 + 3) = 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}


bool QualityScene::Start(const std::string& folder, std::string& failure)
{
    // A reason left by an earlier start would otherwise be reported as this one's.
    ClearStartupFailure();
    if (!gl_.Start(folder)) {
        failure = StartupFailureReason() != nullptr ? StartupFailureReason() : "Init failed, or no folder " + folder;
        gl_.Stop();
        return false;
    }
    start_ = StartOf(*gl_.scene);
    return true;
}

StartFields StartOf(const ParallaxDemo& scene)
{
    return StartFields{scene.cameraAzimuth, scene.cameraPolar, scene.lightX, scene.lightZ};
}

void PlaceScene(ParallaxDemo& scene, const StartFields& start, const Placement& placement)
{
    // The drags are relative, so without this reset successive placements would add up.
    scene.cameraAzimuth = start.cameraAzimuth;
    scene.cameraPolar = start.cameraPolar;
    scene.lightX = start.lightX;
    scene.lightZ = start.lightZ;
    scene.RotateCamera(placement.cameraDx, placement.cameraDy);
    scene.MoveLight(placement.lightDx, placement.lightDy);
}

void QualityScene::Place(const Placement& placement)
{
    PlaceScene(*gl_.scene, start_, placement);
}

RgbImage QualityScene::Supersampled(int samples)
{
    if (samples <= 1) {
        return Frame();
    }
    const int width = gl_.window.Width();
    const int height = gl_.window.Height();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    std::vector<double> sums(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0.0);
    for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
            // Sample (i, j) of the grid, from the pixel's centre, in pixels.
            const double dx = (i + 0.5) / samples - 0.5;
            const double dy = (j + 0.5) / samples - 0.5;
            // The translation goes in front of the saved projection and so acts after it, where
            // the width spans 2 units: 2 * dx / width moves the image by dx pixels at every depth.
            // With samples = 2, dx is -0.25, then 0.25. Starting from the saved matrix keeps the
            // shifts from accumulating.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glTranslated(2.0 * dx / width, 2.0 * dy / height, 0.0);
            glMultMatrixd(projection);
            const RgbImage frame = Frame();
            const std::vector<std::uint8_t>& bytes = frame.Bytes();
            for (std::size_t k = 0; k < sums.size() && k < bytes.size(); ++k) {
                sums[k] += bytes[k];
            }
        }
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    std::vector<std::uint8_t> mean(sums.size());
    const double count = static_cast<double>(samples) * samples;
    for (std::size_t k = 0; k < sums.size(); ++k) {
        // A mean of bytes stays within 0 to 255, so the cast cannot overflow; 43 over 4 samples is
        // 10.75 and rounds to 11.
        mean[k] = static_cast<std::uint8_t>(std::lround(sums[k] / count));
    }
    return RgbImage(width, height, std::move(mean));
}

double QualityScene::FrameMilliseconds(int frames)
{
    return MedianFrameMilliseconds(gl_.window, frames, [this] {
        // The fixed step keeps the scene's time independent of how fast frames are drawn.
        gl_.scene->Advance(1.0 / 60.0);
        gl_.scene->Render();
    });
}

double EmptyFrameMilliseconds(GlTestWindow& window, int frames)
{
    return MedianFrameMilliseconds(window, frames, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
}
