# tests of the window commands
