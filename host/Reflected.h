#pragma once
// The host's names for the reflected-path walker of platform/ReflectPath.h: get/set/expect read
// and write records and components by a field path ("carrots", "activities[2].name") as text.

#include "platform/ReflectPath.h"

namespace host {

/// The outcome of evaluating an expression: a value as text (an enum with its number too, so
/// `expect save.language == 5` holds as `expect save.language == CNSimplified` does), or an error
/// the script reports.
using Eval = engine::FieldResult;

using engine::PathStep;

using engine::FormatDateTime;
using engine::FormatDouble;
using engine::FormatFloat;
using engine::FormatObjectRef;
using engine::FormatValue;
using engine::GetField;
using engine::ParseDateTimeTicks;
using engine::ParseFieldPath;
using engine::ParseValue;
using engine::SetField;

} // namespace host
