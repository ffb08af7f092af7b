#pragma once

// The program's style: Fusion, with the standard icons of toolbars and dialog buttons drawn as
// glyphs in the theme's text colour (Fusion's own dark glyphs vanish on the dark theme).

#include <QProxyStyle>

class ThemedIconStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `base`.
    explicit ThemedIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
