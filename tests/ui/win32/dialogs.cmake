# The dialogs' tests under Wine.
