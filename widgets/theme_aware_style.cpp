/*
 * Steps in at two points of the base style: some standard icons are swapped for glyphs, and check
 * boxes get an extra frame painted on top. Other icons and primitives pass through to the base
 * style unchanged.
 */
#include "widgets/theme_aware_style.h"

#include "widgets/glyph_icon.h"

#include <QPainter>
#include <QStyleOption>

#include <optional>

namespace {

// The standard pixmap serves as a key, and the glyph need not resemble its name: SP_DesktopIcon
// gives Contrast, for example. An empty result tells standardIcon to ask the base style.
std::optional<Glyph> glyphFor(QStyle::StandardPixmap icon) {
    switch (icon) {
    case QStyle::SP_FileIcon:
        return Glyph::File;
    case QStyle::SP_DialogOpenButton:
        return Glyph::OpenFolder;
    case QStyle::SP_DirIcon:
        return Glyph::Folder;
    case QStyle::SP_DialogSaveButton:
        return Glyph::Save;
    case QStyle::SP_ArrowRight:
    case QStyle::SP_ArrowForward:
        return Glyph::ArrowRight;
    case QStyle::SP_FileDialogDetailedView:
        return Glyph::Details;
    case QStyle::SP_FileDialogContentsView:
        return Glyph::Inspect;
    case QStyle::SP_MediaPlay:
        return Glyph::Start;
    case QStyle::SP_FileDialogListView:
        return Glyph::List;
    case QStyle::SP_ComputerIcon:
        return Glyph::Monitor;
    case QStyle::SP_DesktopIcon:
        return Glyph::Contrast;
    case QStyle::SP_FileDialogInfoView:
        return Glyph::Info;
    case QStyle::SP_DialogOkButton:
    case QStyle::SP_DialogYesButton:
    case QStyle::SP_DialogApplyButton:
        return Glyph::Check;
    case QStyle::SP_DialogCancelButton:
    case QStyle::SP_DialogNoButton:
    case QStyle::SP_DialogCloseButton:
    case QStyle::SP_DialogDiscardButton:
        return Glyph::Cross;
    case QStyle::SP_DialogHelpButton:
        return Glyph::Help;
    case QStyle::SP_DialogResetButton:
        return Glyph::Reset;
    default:
        return std::nullopt;
    }
}

} // namespace

ThemeAwareStyle::ThemeAwareStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ThemeAwareStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const {
    if (const std::optional<Glyph> glyph = glyphFor(icon)) {
        return glyphIcon(*glyph);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void ThemeAwareStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    // The base style paints first, so that the frame below covers its own.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox) {
        return;
    }
    // The painter belongs to the caller, so its pen, brush and render hint are restored
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    // An outline one pixel wide reaches one pixel beyond the rectangle's width and height.
    // Shrinking by one keeps it inside: a 16 x 16 indicator is framed on pixels 0 to 15.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
