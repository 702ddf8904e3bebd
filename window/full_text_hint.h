// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLineEdit;
class QString;

namespace dualcut {

// From now on the field's tooltip and accessible description carry, one line each: what the
// field means; why it is empty, while it is and a reason was given; and the whole text, while
// it is wider than the field shows.
void KeepFullTextHint(QLineEdit& field, const QString& meaning);

// Why the field is empty; an empty reason clears it. Shown only while the field is empty.
void SetEmptyReason(QLineEdit& field, const QString& reason);

}  // namespace dualcut
