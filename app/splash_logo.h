#pragma once

// The 112x112 logo of the splash screen, kept as raw pixels in the program's read-only data.

#include <QPixmap>

#include <array>
#include <cstddef>

inline constexpr int kSplashLogoSize = 112;
inline constexpr int kSplashLogoBytesPerLine = kSplashLogoSize * 3;
inline constexpr std::size_t kSplashLogoBytes =
    static_cast<std::size_t>(kSplashLogoBytesPerLine) * kSplashLogoSize;

// Blue, green, red per pixel, no row padding, bottom row first.
const std::array<unsigned char, kSplashLogoBytes>& splashLogoPixels();

// The logo as a pixmap, top row first.
QPixmap splashLogoPixmap();
