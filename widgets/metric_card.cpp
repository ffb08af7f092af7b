/*
 * Builds a framed card of two wrapping labels, stacked with the caption on top.
 */
#include "widgets/metric_card.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QFrame* makeMetricCard(const QString& caption, QLabel*& value) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("metricCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 6, 10, 6);
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("metricLabel"));
    label->setWordWrap(true);
    // Starts empty for the caller to fill; the card's layout makes the card its owner, so the
    // pointer is valid only while the card lives.
    value = new QLabel;
    value->setObjectName(QStringLiteral("metricValue"));
    value->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(value);
    return card;
}
