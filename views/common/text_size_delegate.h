#pragma once

// An item delegate for tables of plain-text cells whose columns size themselves to their
// contents and whose texts change often: it paints like QStyledItemDelegate and measures each
// distinct text once. A header resizing to contents measures every cell of its columns after
// any change, and laying the text out is nearly all of that cost; most cells show the same text
// as before.
//
// Only for cells that carry nothing but their text (no font, icon, check state or alignment of
// their own): their size then depends on the text, the table's font and its style alone.

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QStyle;

class TextSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable QHash<QString, QSize> sizes_;
    mutable QFont font_;
    mutable const QStyle* style_ = nullptr;
};
