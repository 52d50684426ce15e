# filled in with the main window
