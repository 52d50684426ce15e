#pragma once
// Prints the helper's open descriptors on standard output, separated by blanks ("0 1 2").
void ListDescriptors();
