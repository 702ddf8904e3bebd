// SPDX-License-Identifier: GPL-3.0-or-later

#include "full_text_hint.h"

#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

namespace dualcut {
namespace {

// QLineEdit keeps this many pixels free on each side of its text inside the contents area.
constexpr int kLineEditTextMargin = 2;
// Dynamic property names under which a field carries its own two texts, so UpdateHint can rebuild
// the hint from the field alone.
constexpr const char* kMeaning = "dualcutMeaning";
constexpr const char* kEmptyReason = "dualcutEmptyReason";

// Asks the field's style for the contents rectangle, then takes off the text margins and the fixed
// gap on both sides. With contents 100 pixels wide and no text margins, 100 - 0 - 0 - 2 * 2 leaves
// 96, so a 96-pixel text fits and a 97-pixel one does not.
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

void UpdateHint(QLineEdit& field) {
    const QString text = field.text();
    QStringList lines;
    const QString meaning = field.property(kMeaning).toString();
    if (!meaning.isEmpty()) lines << meaning;
    const QString reason = field.property(kEmptyReason).toString();
    if (text.isEmpty() && !reason.isEmpty()) lines << reason;
    if (!TextFits(field, text)) lines << text;
    const QString hint = lines.join(u'\n');
    field.setToolTip(hint);
    field.setAccessibleDescription(hint);
}

}  // namespace

void KeepFullTextHint(QLineEdit& field, const QString& meaning) {
    field.setProperty(kMeaning, meaning);
    // textChanged also fires for setText, so texts set by the program refresh the hint too. The
    // field is the connection's context object, so the captured reference is not used after the
    // field is destroyed.
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field] { UpdateHint(field); });
    UpdateHint(field);
}

void SetEmptyReason(QLineEdit& field, const QString& reason) {
    field.setProperty(kEmptyReason, reason);
    // Storing a property emits no textChanged, so the hint has to be refreshed here.
    UpdateHint(field);
}

}  // namespace dualcut
