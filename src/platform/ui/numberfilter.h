#pragma once

#include "platform/numberkeys.h"
#include "platform/ui/keyfilter.h"

class QLineEdit;

/// The one filter of the boxes that take numbers: a typed key the box's rule does not
/// take is swallowed, a full stop becomes a comma where the rule says so, and the box's
/// own handler then sees the key (Enter and the like); text that comes in otherwise
/// (pasted, dropped, from an input method) keeps only what the rule takes.
namespace NumberFilter {

KeyPressFilter* install(QLineEdit* box, const NumberKeys::Rule& rule, KeyPressFilter::Handler boxKeys = {});

} // namespace NumberFilter
