// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLineEdit;

namespace dualcut {

// From now on, whenever the field's text is wider than the field shows, its tooltip and its
// accessible description carry the whole text; both are empty while the text fits.
void KeepFullTextHint(QLineEdit& field);

}  // namespace dualcut
