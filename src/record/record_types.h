/*
 * Declares the function that registers the record component types.
 */
#pragma once
#include "platform/component_types.h"

namespace record {

void registerRecordTypes(platform::ComponentTypes& types);

}  // namespace record
