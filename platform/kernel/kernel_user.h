// The login name behind GetUserNameW.
#pragma once

#include <string>

namespace ykernel {

// The name of the password entry of uid, else the fallback text (null or
// empty for none); empty when neither gives a name.
std::string LoginNameOf(unsigned uid, const char* fallback);

} // namespace ykernel
