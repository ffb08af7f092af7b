#pragma once

// Line-drawn icons painted in the text colour of the current application palette, so they
// stay readable in the light and the dark theme and look disabled where their button is.

#include <QIcon>

enum class Glyph {
    File,
    OpenFolder,
    Folder,
    Save,
    ArrowRight,
    Details,
    Inspect,
    Start,
    List,
    Monitor,
    Contrast,
    Info,
    Check,
    Cross,
    Help,
    Reset,
};

// Follows theme changes without being set again: every paint reads the palette.
QIcon glyphIcon(Glyph glyph);
