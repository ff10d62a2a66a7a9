#pragma once

namespace vexa {

struct GlobalVariable;

// Start-up's read of the configuration file of the running list kind into
// the shared state: the live record, its defaults and the key order. A file
// that could not be read gives the defaults and a notice for the user
// (start_notices); when it could not be kept aside either, every save of
// this session is refused (Misc_functions::forbid_configure_writes), so
// that nothing writes over what the user wrote.
void read_configuration(GlobalVariable &gv);

} // namespace vexa
