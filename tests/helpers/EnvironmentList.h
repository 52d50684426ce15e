#pragma once
// Prints the helper's whole environment on standard output, one "NAME=VALUE" a line, in
// the order the system handed it over.
void ListEnvironment();
