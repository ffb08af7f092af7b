#include "views/common/text_size_delegate.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace {

// Played back over a long run the texts never repeat; the sizes of one sample of a large table
// fit many times over.
constexpr qsizetype kMaximumKeptSizes = 50000;

} // namespace

QSize TextSizeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // A cell measured within a given width (a row fitting wrapped text) depends on that width.
    if (option.rect.isValid()) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    if (style != style_ || option.font != font_ || sizes_.size() >= kMaximumKeptSizes) {
        sizes_.clear();
        style_ = style;
        font_ = option.font;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto kept = sizes_.constFind(text);
    if (kept != sizes_.constEnd()) {
        return *kept;
    }
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizes_.insert(text, size);
    return size;
}
