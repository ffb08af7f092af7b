#pragma once

// The program's style: Fusion, with the standard icons of toolbars and dialog buttons drawn as
// glyphs in the theme's text colour and check box frames in its border colour (Fusion's own
// dark glyphs and frames vanish on the dark theme).

#include <QProxyStyle>

class ThemeAwareStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `base`.
    explicit ThemeAwareStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
