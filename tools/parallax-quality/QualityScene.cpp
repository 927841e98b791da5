#include "tools/parallax-quality/QualityScene.h"

#include "shell/StartupFailure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

namespace {

template <class Draw>
double MedianMilliseconds(GlTestWindow& window, int frames, Draw draw)
{
    for (int i = 0; i < 3; ++i) {
        draw();
        window.Swap();
    }
    glFinish();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        draw();
        window.Swap();
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return Median(times);
}

}  // namespace

bool QualityScene::Start(const std::string& folder, std::string& failure)
{
    ClearStartupFailure();
    if (!gl_.Start(folder)) {
        failure = StartupFailureReason() != nullptr ? StartupFailureReason() : "Init failed, or no folder " + folder;
        gl_.Stop();
        return false;
    }
    const ParallaxDemo& demo = *gl_.scene;
    start_ = StartFields{demo.cameraAzimuth, demo.cameraPolar, demo.lightX, demo.lightZ};
    return true;
}

void QualityScene::Place(const Placement& placement)
{
    ParallaxDemo& demo = *gl_.scene;
    demo.cameraAzimuth = start_.cameraAzimuth;
    demo.cameraPolar = start_.cameraPolar;
    demo.lightX = start_.lightX;
    demo.lightZ = start_.lightZ;
    demo.RotateCamera(placement.cameraDx, placement.cameraDy);
    demo.MoveLight(placement.lightDx, placement.lightDy);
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
        mean[k] = static_cast<std::uint8_t>(std::lround(sums[k] / count));
    }
    return RgbImage(width, height, std::move(mean));
}

double QualityScene::FrameMilliseconds(int frames)
{
    return MedianMilliseconds(gl_.window, frames, [this] {
        gl_.scene->Advance(1.0 / 60.0);
        gl_.scene->Render();
    });
}

double EmptyFrameMilliseconds(GlTestWindow& window, int frames)
{
    return MedianMilliseconds(window, frames, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
}
