// The SID file reader: one forward pass over a ".SID_FEM" file into the model state, filling
// the main panel's count fields, node list and mode list.
#pragma once

// 1 when the whole file was read, 0 after its own message.
int read_sid(const char* path);
