#include "tools/parallax-quality/QualityScene.h"

#include "shell/StartupFailure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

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
    Stop();
    ClearStartupFailure();
    demo_ = new ParallaxDemo();
    demo_->Resize(window_.Width(), window_.Height());
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(folder, error);
    if (error) {
        failure = "cannot enter " + folder;
        Stop();
        return false;
    }
    const bool started = demo_->Init();
    std::filesystem::current_path(previous, error);
    if (!started) {
        failure = StartupFailureReason() != nullptr ? StartupFailureReason() : "Init failed";
        Stop();
        return false;
    }
    start_.cameraAzimuth = demo_->cameraAzimuth;
    start_.cameraPolar = demo_->cameraPolar;
    start_.lightX = demo_->lightX;
    start_.lightZ = demo_->lightZ;
    return true;
}

void QualityScene::Stop()
{
    if (demo_ != nullptr) {
        demo_->Shutdown();
        delete demo_;
        demo_ = nullptr;
    }
}

void QualityScene::Place(const Placement& placement)
{
    demo_->cameraAzimuth = start_.cameraAzimuth;
    demo_->cameraPolar = start_.cameraPolar;
    demo_->lightX = start_.lightX;
    demo_->lightZ = start_.lightZ;
    demo_->RotateCamera(placement.cameraDx, placement.cameraDy);
    demo_->MoveLight(placement.lightDx, placement.lightDy);
}

std::vector<std::uint8_t> QualityScene::Frame()
{
    demo_->Render();
    std::vector<std::uint8_t> frame = window_.ReadBack(0, 0, window_.Width(), window_.Height());
    window_.Swap();
    return frame;
}

double QualityScene::FrameMilliseconds(int frames)
{
    return MedianMilliseconds(window_, frames, [this] {
        demo_->Advance(1.0 / 60.0);
        demo_->Render();
    });
}

double EmptyFrameMilliseconds(GlTestWindow& window, int frames)
{
    return MedianMilliseconds(window, frames, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
}

bool WritePpm(const std::string& path, const std::vector<std::uint8_t>& frame, int width, int height)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    bool ok = true;
    for (int y = height - 1; y >= 0 && ok; --y) {
        ok = std::fwrite(&frame[static_cast<std::size_t>(y) * row], 1, row, out) == row;
    }
    return std::fclose(out) == 0 && ok;
}
