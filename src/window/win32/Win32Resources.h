#pragma once
// Resource identifiers shared by the window, the About box and the resource script.
#define IDI_VELBRASK 1
