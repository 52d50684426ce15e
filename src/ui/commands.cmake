# filled in with the window commands
