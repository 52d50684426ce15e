# The main window (Form1) over the platform's controls, and the program entry.
