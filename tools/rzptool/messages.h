// The words rzptool uses for the library's result codes.
#pragma once

// A sentence for a negative result code of librzp2 ("unknown error" for codes it never returns).
const char* RzpMessage(int code);
