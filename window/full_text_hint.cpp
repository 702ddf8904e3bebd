// SPDX-License-Identifier: GPL-3.0-or-later

#include "full_text_hint.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace dualcut {
namespace {

// QLineEdit keeps this many pixels free on each side of its text inside the contents area.
constexpr int kLineEditTextMargin = 2;

bool TextFits(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.contentsRect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    const int room = contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
    return field.fontMetrics().horizontalAdvance(text) <= room;
}

void UpdateHint(QLineEdit& field, const QString& text) {
    const QString hint = TextFits(field, text) ? QString() : text;
    field.setToolTip(hint);
    field.setAccessibleDescription(hint);
}

}  // namespace

void KeepFullTextHint(QLineEdit& field) {
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&field](const QString& text) { UpdateHint(field, text); });
    UpdateHint(field, field.text());
}

}  // namespace dualcut
