/*
 * Registers DateHandler under the text name "DateHandler".
 */
#include "record/record_types.h"

#include "record/date_handler.h"

namespace record {

void registerRecordTypes(platform::ComponentTypes& types) { types.add<DateHandler>("DateHandler"); }

}  // namespace record
