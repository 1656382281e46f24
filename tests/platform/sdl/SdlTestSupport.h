#pragma once
// Shared helpers for the SDL platform tests: a headless screen, pixel checks, temporary folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Types.h"
#include "platform/sdl/SdlContext.h"
#include "platform/sdl/SdlVideo.h"

namespace qmtest {

using Rgba = std::array<int, 4>;

inline Rgba PixelAt(const plat::Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.At(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

/// Checks every channel of pixel (x, y) against `want` within `tolerance`.
inline ::testing::AssertionResult PixelNear(const plat::Bitmap& b, int x, int y, Rgba want, int tolerance = 0) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) {
        return ::testing::AssertionFailure() << "(" << x << "," << y << ") outside " << b.width << "x" << b.height;
    }
    const Rgba got = PixelAt(b, x, y);
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[static_cast<std::size_t>(i)] - want[static_cast<std::size_t>(i)]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got[0] << "," << got[1]
                                                 << "," << got[2] << "," << got[3] << ", want " << want[0] << ","
                                                 << want[1] << "," << want[2] << "," << want[3] << " (+-" << tolerance
                                                 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// A bitmap whose pixels are listed row by row as {r, g, b, a} bytes.
inline plat::Bitmap MakeBitmap(int w, int h, std::initializer_list<Rgba> pixels) {
    plat::Bitmap b(w, h);
    std::size_t i = 0;
    for (const Rgba& p : pixels) {
        for (int c = 0; c < 4; ++c) b.pixels[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(p[static_cast<std::size_t>(c)]);
        ++i;
    }
    return b;
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

/// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qm_sdl_") + std::to_string(getpid()) + "_" +
                           (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

/// SDL started with a headless 64 x 48 screen (the "dummy" video driver and a software surface).
class HeadlessSdl : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        m_Sdl = std::make_unique<plat::sdl::SdlContext>();
        ASSERT_TRUE(m_Sdl->Ok()) << m_Sdl->Error();
        plat::sdl::SdlVideo::Options options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        m_Video = plat::sdl::SdlVideo::Create(options, &error);
        ASSERT_TRUE(m_Video) << error;
    }
    void TearDown() override {
        m_Video.reset();
        m_Sdl.reset();
    }

    plat::sdl::SdlVideo& video() { return *m_Video; }

    std::unique_ptr<plat::sdl::SdlContext> m_Sdl;
    std::unique_ptr<plat::sdl::SdlVideo> m_Video;
};

}  // namespace qmtest
