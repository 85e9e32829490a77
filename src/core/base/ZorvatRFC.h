#pragma once

#include <QString>

namespace Zorvat {

// True when the text does not have the shape of an RFC: 3 letters (legal
// person) or 4 (natural person), 6 digits, then 3 letters or digits, where &
// counts as a letter and lower case passes. Only the shape is checked: the
// date is not tested as a date and the text is taken as it is, untrimmed.
bool RFCInvalido(const QString &rfc);

} // namespace Zorvat
