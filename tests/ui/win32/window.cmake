# The main window's tests under Wine.
